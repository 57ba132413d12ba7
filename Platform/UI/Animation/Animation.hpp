#pragma once

#include "Platform/UI/Views/Environment.hpp"
#include "Platform/UI/Windowing/TimingCurve.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>

namespace platform::ui {

// How a change moves from the old value to the new one: a timing curve over a duration, or a
// spring, optionally delayed, sped up and repeated.
class Animation {
public:
    static constexpr double defaultDuration = 0.35;

    static Animation linear(double duration = defaultDuration);
    static Animation easeIn(double duration = defaultDuration);
    static Animation easeOut(double duration = defaultDuration);
    static Animation easeInOut(double duration = defaultDuration);
    static Animation timingCurve(TimingCurve curve, double duration = defaultDuration);
    // `response` is the period of the undamped spring in seconds; a damping fraction of 1 comes
    // to rest without overshooting, smaller ones overshoot and settle.
    static Animation spring(double response = 0.55, double dampingFraction = 0.825);

    Animation delay(double seconds) const;
    Animation speed(double factor) const;
    // Runs `count` times in all; with autoreverses every second run goes back.
    Animation repeatCount(int count, bool autoreverses = true) const;
    Animation repeatForever(bool autoreverses = true) const;

    // How far along (0 at the start, 1 at the end; a spring may pass 1 on the way) the change is
    // `elapsed` seconds after it began. A spring may start moving at `initialVelocity` (the whole
    // distance per second), so that a change taking over a running one carries on smoothly.
    double progress(double elapsed, double initialVelocity = 0) const;
    // How fast the progress moves at `elapsed`, per second.
    double speedAt(double elapsed, double initialVelocity = 0) const;
    bool isSpring() const { return m_kind == Kind::spring; }
    bool isFinished(double elapsed) const;
    // One run, without delay or repeats (a spring's: until it is within 0.1 % of rest).
    double runDuration() const { return m_duration; }
    bool repeatsForever() const { return m_repeats < 0; }

private:
    enum class Kind { linear, curve, spring };
    Animation(Kind kind, TimingCurve curve, double duration) : m_kind(kind), m_curve(curve), m_duration(duration) {}
    double runProgress(double fraction, double velocity) const;

    Kind m_kind;
    TimingCurve m_curve;
    double m_duration;
    double m_response = 0;
    double m_damping = 1;
    double m_delay = 0;
    double m_speed = 1;
    // Runs in all; negative repeats forever.
    int m_repeats = 1;
    bool m_autoreverses = false;
};

// Changes made inside `body` animate with `animation`: the rebuilds they cause (state writes,
// notifying observed models, invalidating a host) carry it.
void withAnimation(const Animation& animation, const std::function<void()>& body);
// The animation of the innermost withAnimation running on this thread.
std::optional<Animation> currentTransactionAnimation();

// A value an animation is keyed on: the animation applies to the changes of a build in which
// the value differs from the one before.
class AnimationKey {
public:
    template <typename T>
    requires std::equality_comparable<T> AnimationKey(T value)
        : m_value(std::make_shared<const T>(std::move(value))), m_type(typeid(T)),
          m_equal([](const void* left, const void* right) {
              return *static_cast<const T*>(left) == *static_cast<const T*>(right);
          }) {}

    bool operator==(const AnimationKey& other) const {
        return m_type == other.m_type && m_equal(m_value.get(), other.m_value.get());
    }

private:
    std::shared_ptr<const void> m_value;
    std::type_index m_type;
    bool (*m_equal)(const void*, const void*);
};

// Animations jump to their end and repeating ones stay at rest (the desktop asks for reduced
// motion); transitions are left out.
extern const EnvironmentKey<bool> reduceMotionKey;

} // namespace platform::ui
