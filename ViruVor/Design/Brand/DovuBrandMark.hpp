#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"

#include <array>
#include <functional>
#include <optional>

namespace dovu {

// What a brand mark shows: one app's emblem, the running app's, or the suite mark alone.
struct DovuBrandMarkStyle {
    enum class Kind { app, currentApp, zizivoSuite };
    Kind kind = Kind::zizivoSuite;
    std::optional<DovuAppIdentity> identity;

    static DovuBrandMarkStyle app(DovuAppIdentity identity) { return {Kind::app, identity}; }
    static DovuBrandMarkStyle currentApp() { return {Kind::currentApp, std::nullopt}; }
    static DovuBrandMarkStyle zizivoSuite() { return {Kind::zizivoSuite, std::nullopt}; }
};

// The suite mark's three angular pieces in a 64 x 64 box, y down.
namespace DovuBrandMarkGeometry {
inline constexpr double viewBoxSize = 64;
using Piece = std::array<platform::Point, 8>;
const Piece& topRightPiece();
const Piece& leftPiece();
const Piece& bottomRightPiece();
const std::array<Piece, 3>& allPieces();
} // namespace DovuBrandMarkGeometry

// The suite mark, an app's emblem, or both side by side (the lockup).
struct DovuBrandMark {
    double size = 24;
    DovuBrandMarkStyle style;
    // True asks for the lockup, false forbids it, none decides by size.
    std::optional<bool> showSuiteMark;
    // Names the running app; asked anew on every evaluation.
    std::function<std::optional<DovuAppIdentity>()> currentIdentity = [] { return DovuAppIdentities::current(); };

    static constexpr double automaticLockupMinSize = 18;
    static double suiteMarkSize(double size);

    bool rendersSuiteLockup() const;
    platform::ui::View body() const;
};

// The suite mark filling the square (or stretched rectangle) it is given.
platform::ui::View dovuSuiteMark();

} // namespace dovu
