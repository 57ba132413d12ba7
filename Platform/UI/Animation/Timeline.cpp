#include "Platform/UI/Animation/Timeline.hpp"

#include "Platform/UI/Animation/Animation.hpp"
#include "Platform/UI/Layout/LayoutPass.hpp"
#include "Platform/UI/State/StateStore.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::ui {

namespace {

// The latest tick of a periodic schedule at `seconds`: a frame that comes up to the clock's
// tolerance early still shows its tick.
double latestTick(double seconds, double interval) {
    return std::floor((seconds + timelineTolerance) / interval) * interval;
}

double longestTrack(const std::vector<KeyframeTrack>& tracks) {
    double longest = 0;
    for (const KeyframeTrack& track : tracks) {
        longest = std::max(longest, track.duration());
    }
    return longest;
}

// The tracks' values `ahead` seconds after `now`, how far into the keyframes that is, and whether
// they move on from there.
struct KeyframeMoment {
    std::vector<double> values;
    double elapsed = 0;
    bool moving = false;
};

KeyframeMoment keyframeMoment(const std::vector<KeyframeTrack>& tracks, KeyframeRepeat repeat, double longest,
                              const Element& self, double now, double ahead) {
    const EnvironmentValues& environment = *self.environment;
    KeyframeMoment moment;
    if (environment[reduceMotionKey] || environment[timelinesPausedKey] || longest <= 0) {
        for (const KeyframeTrack& track : tracks) {
            moment.values.push_back(track.finalValue());
        }
        return moment;
    }
    // Timed from the first build that laid this view out.
    const auto& store = environment[stateStoreKey];
    const double appeared = store ? store->cell<double>(self.identity, now)->value : now;
    moment.elapsed = std::max(0.0, now + ahead - appeared);
    moment.moving = store && (repeat == KeyframeRepeat::forever || moment.elapsed < longest);
    if (repeat == KeyframeRepeat::forever) {
        moment.elapsed = std::fmod(moment.elapsed, longest);
    }
    for (const KeyframeTrack& track : tracks) {
        moment.values.push_back(track.value(moment.elapsed));
    }
    return moment;
}

} // namespace

const EnvironmentKey<double> frameTimeKey{0};
const double timelineTolerance = 0.001;
const EnvironmentKey<bool> timelinesPausedKey{false};

void TimelineNode::resolve(Element& self, LayoutPass& pass) const {
    build(self, (*self.environment)[frameTimeKey], pass);
}

void TimelineNode::build(Element& self, double seconds, LayoutPass& pass) const {
    const bool periodic = m_schedule.interval > 0;
    const double shown = periodic ? latestTick(seconds, m_schedule.interval) : seconds;
    Frame frame = m_build(self, shown, pass.textSystem());
    pass.addChild(self, frame.content, 0);
    TimeDependence dependence{seconds, std::nullopt};
    if (!frame.settled) {
        dependence.changesAt = frame.changesAt.value_or(periodic ? shown + m_schedule.interval : seconds);
    }
    self.timeline = dependence;
}

Size TimelineNode::sizeThatFits(Element& self, const Proposal& proposal, LayoutPass& pass) const {
    return pass.measure(self.child(0), proposal);
}

void TimelineNode::place(Element& self, const Rect& bounds, LayoutPass& pass) const {
    pass.place(self.child(0), bounds);
}

std::optional<double> TimelineNode::firstBaseline(Element& self, Size size, LayoutPass& pass) const {
    return pass.firstBaseline(self.child(0), size);
}

bool TimelineNode::refresh(Element& self, double seconds, const TextSystem& textSystem) const {
    // Time-driven views nested inside see the new time too.
    auto environment = std::make_shared<EnvironmentValues>(*self.environment);
    environment->set(frameTimeKey, seconds);
    self.environment = std::move(environment);
    self.children.clear();
    LayoutPass pass(textSystem);
    build(self, seconds, pass);
    Element& content = self.child(0);
    // Layout is a function of the sizes children answer: the same answers, the same layout.
    for (const Element::CachedSize& cached : self.sizeCache) {
        if (pass.measure(content, cached.proposal) != cached.size) {
            return false;
        }
    }
    pass.measure(content, Proposal(self.frame.size()));
    pass.place(content, self.frame);
    return true;
}

View TimelineView(std::function<View(double seconds)> content, bool paused) {
    return TimelineView(TimelineSchedule::animation(), std::move(content), paused);
}

View TimelineView(TimelineSchedule schedule, std::function<View(double seconds)> content, bool paused) {
    return View(std::make_shared<TimelineNode>(
        schedule, [content = std::move(content), paused](const Element& self, double seconds, const TextSystem&) {
            return TimelineNode::Frame{content(seconds), paused || (*self.environment)[timelinesPausedKey], {}};
        }));
}

double KeyframeTrack::duration() const {
    double total = 0;
    for (const Keyframe& keyframe : m_keyframes) {
        total += std::max(0.0, keyframe.duration);
    }
    return total;
}

double KeyframeTrack::value(double time) const {
    double from = m_initial;
    double start = 0;
    for (const Keyframe& keyframe : m_keyframes) {
        const double length = std::max(0.0, keyframe.duration);
        if (time < start + length) {
            const double progress = keyframe.curve.progress((time - start) / length);
            return from + (keyframe.value - from) * progress;
        }
        start += length;
        from = keyframe.value;
    }
    return from;
}

View KeyframeAnimator(std::vector<KeyframeTrack> tracks, KeyframeRepeat repeat,
                      std::function<View(const std::vector<double>& values)> content) {
    const double longest = longestTrack(tracks);
    auto build = [tracks = std::move(tracks), repeat, content = std::move(content),
                  longest](const Element& self, double now, const TextSystem&) -> TimelineNode::Frame {
        const KeyframeMoment moment = keyframeMoment(tracks, repeat, longest, self, now, 0);
        return {content(moment.values), !moment.moving, {}};
    };
    return View(std::make_shared<TimelineNode>(TimelineSchedule::animation(), std::move(build)));
}

View KeyframeAnimator(
    std::vector<KeyframeTrack> tracks, KeyframeRepeat repeat,
    std::function<KeyframeStep(const std::vector<double>& values, const TextSystem& textSystem)> content) {
    const double longest = longestTrack(tracks);
    auto build = [tracks = std::move(tracks), repeat, content = std::move(content),
                  longest](const Element& self, double now, const TextSystem& textSystem) -> TimelineNode::Frame {
        // A frame up to the clock's tolerance early shows the change it was asked for.
        const KeyframeMoment moment = keyframeMoment(tracks, repeat, longest, self, now, timelineTolerance);
        KeyframeStep step = content(moment.values, textSystem);
        const double next = repeat == KeyframeRepeat::once ? std::min(step.nextChange, longest) : step.nextChange;
        const double untilChange = next - moment.elapsed;
        return {std::move(step.content), !moment.moving, now + timelineTolerance + untilChange};
    };
    return View(std::make_shared<TimelineNode>(TimelineSchedule::animation(), std::move(build)));
}

} // namespace platform::ui
