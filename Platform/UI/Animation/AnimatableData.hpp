#pragma once

#include "Platform/UI/Layout/Element.hpp"
#include "Platform/UI/Views/ShapeStyle.hpp"

namespace platform::ui {

// Styles as flat numbers, so an animation can move between two of the same kind (a colour to a
// colour, a gradient to a gradient with as many stops); other pairs change at once.
AnimatableData animatableData(const ShapeStyle& style);
// `style` with the values of `data` (made by animatableData from a style of its kind).
ShapeStyle withAnimatableData(const ShapeStyle& style, const AnimatableData& data);

// The style a node draws with: its own, or the one a running animation presents.
ShapeStyle presentedStyle(const Element& element, const ShapeStyle& style);
// The node's own value at `index`, or the presented one.
double presentedValue(const Element& element, std::size_t index, double own);

AnimatableData interpolate(const AnimatableData& from, const AnimatableData& to, double progress);

} // namespace platform::ui
