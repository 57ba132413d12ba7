#pragma once

#include "Platform/UI/Drawing/Color.hpp"
#include "Platform/UI/Text/Font.hpp"
#include "Platform/UI/Views/View.hpp"

#include <string>

namespace notch {

// A symbol whose parts light up in turn for as long as it is shown ("something is playing").
platform::ui::View variableColorSymbol(std::string name, platform::ui::Font font, platform::ui::Color color);

} // namespace notch
