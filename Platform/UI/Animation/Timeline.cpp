#include "Platform/UI/Animation/Timeline.hpp"

#include "Platform/UI/Animation/Animation.hpp"
#include "Platform/UI/State/DeferredNode.hpp"
#include "Platform/UI/State/StateStore.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

const EnvironmentKey<double> frameTimeKey{0};

View TimelineView(std::function<View(double seconds)> content, bool paused) {
    return deferredView([content = std::move(content), paused](const Element& self) {
        const EnvironmentValues& environment = *self.environment;
        if (const auto& store = environment[stateStoreKey]; store && !paused) {
            store->requestFrames();
        }
        return content(environment[frameTimeKey]);
    });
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
    return deferredView([tracks = std::move(tracks), repeat, content = std::move(content)](const Element& self) {
        const EnvironmentValues& environment = *self.environment;
        const auto& store = environment[stateStoreKey];
        const double now = environment[frameTimeKey];
        double longest = 0;
        for (const KeyframeTrack& track : tracks) {
            longest = std::max(longest, track.duration());
        }
        std::vector<double> values;
        if (environment[reduceMotionKey] || longest <= 0) {
            for (const KeyframeTrack& track : tracks) {
                values.push_back(track.finalValue());
            }
            return content(values);
        }
        // Timed from the first build that laid this view out.
        const double appeared = store ? store->cell<double>(self.identity, now)->value : now;
        double elapsed = std::max(0.0, now - appeared);
        if (repeat == KeyframeRepeat::forever) {
            elapsed = std::fmod(elapsed, longest);
        }
        if (store && (repeat == KeyframeRepeat::forever || elapsed < longest)) {
            store->requestFrames();
        }
        for (const KeyframeTrack& track : tracks) {
            values.push_back(track.value(elapsed));
        }
        return content(values);
    });
}

} // namespace platform::ui
