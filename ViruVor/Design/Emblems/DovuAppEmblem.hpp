#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"

namespace dovu {

// An app's emblem in a square of `size` points, rendered at 2x whatever the screen's scale.
struct DovuAppEmblem {
    DovuAppIdentity app;
    double size = 0;
    bool asTemplate = false;
    // The view layer's images are never tinted by the foreground, so a template emblem is
    // recoloured with this colour, keeping its coverage.
    platform::ui::Color templateTint = platform::ui::Color::white;

    platform::ui::View body() const;
};

} // namespace dovu
