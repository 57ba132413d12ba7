#include "DovuNotchApp/App/NotchPlaceholderIslandView.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"

namespace notch {

using namespace platform::ui;

View NotchPlaceholderIslandView::body() const {
    const bool open = visualState == NotchVisualState::expanded || visualState == NotchVisualState::dragTarget;
    const double radius = open ? 22 : 14;
    return RoundedRectangle(radius)
        .fill(Color::black)
        .overlay(RoundedRectangle(radius).strokeBorder(Color::white.opacity(0.12), 1))
        .frame(Frame::fill());
}

} // namespace notch
