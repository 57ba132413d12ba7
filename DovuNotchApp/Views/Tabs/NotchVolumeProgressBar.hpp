#pragma once

#include "Platform/UI/Drawing/Color.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>

namespace notch {

// The drag in progress on a volume bar; kept by the host while the bar is on screen.
struct NotchVolumeBarState {
    bool isDragging = false;
    double dragValue = 0.85;
    bool operator==(const NotchVolumeBarState&) const = default;
};

// The music app's volume as a speaker, a thin bar and a percentage. A click or drag on the bar
// follows the pointer and hands the value over once, when the drag ends (also when the window
// loses the pointer grab mid-drag). Assistive tools see a slider and hand values over the same way.
struct NotchVolumeProgressBar {
    double volume = 0;
    platform::ui::Color accent;
    std::function<void(double)> onCommitVolume;

    platform::ui::View body() const;

    // What the bar shows: the value under the pointer while dragging, else `volume`, in 0...1.
    static double shown(const NotchVolumeBarState& state, double volume);
    // The value under the pointer at `x` across a bar `width` wide, in 0...1.
    static double valueAt(double x, double width);
    // "85%", rounded half away from zero.
    static std::string percentText(double shown);

    static constexpr double mutedThreshold = 0.01;
};

} // namespace notch
