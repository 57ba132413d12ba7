#pragma once

#include "DovuNotchCore/Models/NotchRawValue.hpp"

namespace notch {

// The island's appearance: tucked into the notch, a small peek of live activity, fully open,
// or the drop target shown while files are dragged over it.
enum class NotchVisualState { collapsed, peek, expanded, dragTarget };

// Whether a display's island hugs a camera notch or floats as a pill below the top edge.
enum class NotchDisplayMode { hardwareNotch, floatingPill };

template <>
struct RawValues<NotchVisualState> {
    static constexpr std::array<std::string_view, 4> names{"collapsed", "peek", "expanded", "dragTarget"};
};
template <>
struct RawValues<NotchDisplayMode> {
    static constexpr std::array<std::string_view, 2> names{"hardwareNotch", "floatingPill"};
};

} // namespace notch
