#pragma once

#include "Platform/Core/System/DisplayCounter.hpp"

namespace platform {

// The screens of the X server that $DISPLAY names (an X session, or XWayland under Wayland).
class XcbDisplayCounter final : public DisplayCounter {
public:
    int activeDisplayCount() const override;
};

} // namespace platform
