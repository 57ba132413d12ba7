#pragma once

#include "ViruVor/System/DovuAppVersion.hpp"

#include <string>

namespace dovu {

// What the version badge shows and how it is laid out; the capsule view itself is drawn by the
// design system from these values.
struct DovuVersionBadgeModel {
    DovuAppVersion version;
    bool showBuild = false;

    // Semibold, monospaced design, in the secondary text colour.
    static constexpr double fontSize = 10;
    static constexpr double horizontalPadding = 7;
    static constexpr double verticalPadding = 2.5;
    // The capsule's border, drawn inside its edge in the subtle border colour.
    static constexpr double borderWidth = 1;

    // "v1.4.2", or "v1.4.2 (100)" with the build.
    std::string text() const { return showBuild ? version.detailedDisplay() : version.tag(); }
};

} // namespace dovu
