#pragma once

#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Views/View.hpp"
#include "Platform/UI/Windowing/TimingCurve.hpp"

#include <functional>
#include <vector>

namespace platform::ui {

// Seconds on the host's clock when the tree was built.
extern const EnvironmentKey<double> frameTimeKey;

// Content that changes with time: built again on every frame of the host's clock while it is
// shown and not paused (the host runs its clock only while such a view is in the tree).
View TimelineView(std::function<View(double seconds)> content, bool paused = false);

// Moves to `value` over `duration` seconds along `curve`.
struct Keyframe {
    double value = 0;
    double duration = 0;
    TimingCurve curve = TimingCurve::linear();
};

// One value led through its keyframes from an initial value.
class KeyframeTrack {
public:
    KeyframeTrack(double initial, std::vector<Keyframe> keyframes)
        : m_initial(initial), m_keyframes(std::move(keyframes)) {}

    double duration() const;
    // The value `time` seconds in; the last keyframe's value after the end.
    double value(double time) const;
    double finalValue() const { return m_keyframes.empty() ? m_initial : m_keyframes.back().value; }

private:
    double m_initial;
    std::vector<Keyframe> m_keyframes;
};

enum class KeyframeRepeat { once, forever };

// Content built from the tracks' values, timed from when the view appeared: once through, or
// over and over while it stays. With reduced motion it shows the values at the end and asks
// for no frames.
View KeyframeAnimator(std::vector<KeyframeTrack> tracks, KeyframeRepeat repeat,
                      std::function<View(const std::vector<double>& values)> content);

} // namespace platform::ui
