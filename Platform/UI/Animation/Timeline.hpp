#pragma once

#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Views/Node.hpp"
#include "Platform/UI/Views/View.hpp"
#include "Platform/UI/Windowing/TimingCurve.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {

class TextSystem;

// Seconds on the host's clock when the tree was built.
extern const EnvironmentKey<double> frameTimeKey;
// A frame that comes this many seconds before a view's change counts as on time (timers wake a
// little early).
extern const double timelineTolerance;
// Time-driven views below hold still and ask for no frames: a timeline shows its content at the
// build's time, keyframes their last values (an island at rest, say).
extern const EnvironmentKey<bool> timelinesPausedKey;

// How often a time-driven view changes: on every frame of the host's clock, or every `interval`
// seconds, on whole multiples of it (so every once-a-second view ticks on the same frame).
struct TimelineSchedule {
    double interval = 0;

    static TimelineSchedule animation() { return {}; }
    static TimelineSchedule periodic(double seconds) { return {seconds}; }
};

// Content that changes with time while it is shown and not paused. Its host refreshes it in
// place, in the rectangle its build gave it, on its own clock and without building the rest of
// the tree: content that keeps its size and draws inside that rectangle repaints only there
// (content that changes size has the tree laid out again). A periodic schedule hands the
// content the time of its latest tick.
View TimelineView(std::function<View(double seconds)> content, bool paused = false);
View TimelineView(TimelineSchedule schedule, std::function<View(double seconds)> content, bool paused = false);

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
// over and over while it stays, on every frame. With reduced motion or paused timelines it shows
// the values at the end and asks for no frames.
View KeyframeAnimator(std::vector<KeyframeTrack> tracks, KeyframeRepeat repeat,
                      std::function<View(const std::vector<double>& values)> content);

// Content that changes only at moments it names, and the next of them.
struct KeyframeStep {
    View content;
    // Seconds into the keyframes: past their end for a change in a later run of keyframes that
    // repeat; keyframes run once settle at their end.
    double nextChange = 0;
};

// Keyframes for content that holds still between moments it names (a symbol whose parts light in
// turn changes only as a part goes on or off): frames are asked for at those moments alone. The
// content is built from the tracks' values and the text system that measures it.
View KeyframeAnimator(
    std::vector<KeyframeTrack> tracks, KeyframeRepeat repeat,
    std::function<KeyframeStep(const std::vector<double>& values, const TextSystem& textSystem)> content);

// The node behind the time-driven views: its one child is the content for a time, which
// refresh() makes again for a later time and lays out in the same rectangle.
class TimelineNode final : public Node {
public:
    struct Frame {
        View content;
        // The content stays as it is from this time on.
        bool settled = false;
        // When the content changes next, where it says so rather than the schedule.
        std::optional<double> changesAt;
    };
    using Build = std::function<Frame(const Element& self, double seconds, const TextSystem& textSystem)>;

    TimelineNode(TimelineSchedule schedule, Build build) : m_schedule(schedule), m_build(std::move(build)) {}

    void resolve(Element& self, LayoutPass& pass) const override;
    Size sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const override;
    void place(Element& self, const Rect& bounds, LayoutPass& pass) const override;
    std::optional<double> firstBaseline(Element& self, Size size, LayoutPass& pass) const override;

    // Replaces the content with the one for `seconds`, placed in the element's frame. Answers
    // false when the new content wants other sizes than the build measured: the tree around it
    // must then be laid out again.
    bool refresh(Element& self, double seconds, const TextSystem& textSystem) const;

private:
    void build(Element& self, double seconds, LayoutPass& pass) const;

    TimelineSchedule m_schedule;
    Build m_build;
};

} // namespace platform::ui
