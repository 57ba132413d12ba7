#pragma once

#include "DovuNotchCore/Models/NotchRawValue.hpp"

namespace notch {

// How tall the expanded island is.
enum class NotchDensityMode { minimal, standard };
// Looks of the expanded island.
enum class NotchVisualStyle { trueBlack, deepAbyssGlass };
// Looks of the collapsed island; also enters the geometry.
enum class NotchCollapsedStyle { flushHidden, slimWings };

template <>
struct RawValues<NotchDensityMode> {
    static constexpr std::array<std::string_view, 2> names{"minimal", "standard"};
};
template <>
struct RawValues<NotchVisualStyle> {
    static constexpr std::array<std::string_view, 2> names{"trueBlack", "deepAbyssGlass"};
};
template <>
struct RawValues<NotchCollapsedStyle> {
    static constexpr std::array<std::string_view, 2> names{"flushHidden", "slimWings"};
};

// Points.
constexpr double expandedHeight(NotchDensityMode density) {
    return density == NotchDensityMode::standard ? 244 : 188;
}

} // namespace notch
