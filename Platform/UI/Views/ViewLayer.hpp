#pragma once

// Everything a view's body needs.
#include "Platform/UI/Containers/ScrollView.hpp"
#include "Platform/UI/Controls/ProgressView.hpp"
#include "Platform/UI/Controls/Slider.hpp"
#include "Platform/UI/Controls/Toggle.hpp"
#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Views/Button.hpp"
#include "Platform/UI/Views/Content.hpp"
#include "Platform/UI/Views/CustomLayout.hpp"
#include "Platform/UI/Views/Shape.hpp"
#include "Platform/UI/Views/Stacks.hpp"
#include "Platform/UI/Views/Structure.hpp"
#include "Platform/UI/Views/View.hpp"
