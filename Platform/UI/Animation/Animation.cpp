#include "Platform/UI/Animation/Animation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace platform::ui {

namespace {

constexpr double restTolerance = 1e-3;
constexpr double longestSpring = 10;

thread_local std::optional<Animation> transactionAnimation;

double angularFrequency(double response) {
    return 2 * std::numbers::pi / std::max(response, 1e-3);
}

// A damped spring released at 0 towards 1 with `velocity` (the whole distance per second): its
// value at `t` seconds.
double springValue(double response, double damping, double velocity, double t) {
    const double omega = angularFrequency(response);
    // The offset from rest starts at -1 moving at `velocity`.
    if (damping < 1 - 1e-6) {
        const double damped = omega * std::sqrt(1 - damping * damping);
        const double decay = damping * omega;
        const double sine = (velocity - decay) / damped;
        return 1 + std::exp(-decay * t) * (-std::cos(damped * t) + sine * std::sin(damped * t));
    }
    if (damping <= 1 + 1e-6) {
        return 1 + std::exp(-omega * t) * (-1 + (velocity - omega) * t);
    }
    const double root = std::sqrt(damping * damping - 1);
    const double slow = -omega * (damping - root);
    const double fast = -omega * (damping + root);
    const double first = (velocity + fast) / (slow - fast);
    return 1 + first * std::exp(slow * t) + (-1 - first) * std::exp(fast * t);
}

// When the spring's envelope comes within the tolerance of rest.
double springSettleTime(double response, double damping) {
    const double omega = angularFrequency(response);
    double seconds = 0;
    if (damping < 1 - 1e-6) {
        seconds = std::log(1 / (restTolerance * std::sqrt(1 - damping * damping))) / (damping * omega);
    } else if (damping <= 1 + 1e-6) {
        // e^-u (1 + u) falls to 1e-3 at u of about 9.23.
        seconds = 9.23 / omega;
    } else {
        const double root = std::sqrt(damping * damping - 1);
        const double slow = omega * (damping - root);
        const double fast = omega * (damping + root);
        seconds = std::log(fast / ((fast - slow) * restTolerance)) / slow;
    }
    return std::clamp(seconds, 0.0, longestSpring);
}

} // namespace

const EnvironmentKey<bool> reduceMotionKey{false};

Animation Animation::linear(double duration) {
    return {Kind::linear, TimingCurve::linear(), std::max(0.0, duration)};
}
Animation Animation::easeIn(double duration) {
    return timingCurve({{0.42, 0}, {1, 1}}, duration);
}
Animation Animation::easeOut(double duration) {
    return timingCurve({{0, 0}, {0.58, 1}}, duration);
}
Animation Animation::easeInOut(double duration) {
    return timingCurve(TimingCurve::easeInOut(), duration);
}
Animation Animation::timingCurve(TimingCurve curve, double duration) {
    return {Kind::curve, curve, std::max(0.0, duration)};
}

Animation Animation::spring(double response, double dampingFraction) {
    const double damping = std::max(dampingFraction, 0.01);
    Animation animation(Kind::spring, TimingCurve::linear(), springSettleTime(response, damping));
    animation.m_response = response;
    animation.m_damping = damping;
    return animation;
}

Animation Animation::delay(double seconds) const {
    Animation copy = *this;
    copy.m_delay = std::max(0.0, seconds);
    return copy;
}
Animation Animation::speed(double factor) const {
    Animation copy = *this;
    copy.m_speed = factor > 0 ? factor : 1;
    return copy;
}
Animation Animation::repeatCount(int count, bool autoreverses) const {
    Animation copy = *this;
    copy.m_repeats = std::max(1, count);
    copy.m_autoreverses = autoreverses;
    return copy;
}
Animation Animation::repeatForever(bool autoreverses) const {
    Animation copy = *this;
    copy.m_repeats = -1;
    copy.m_autoreverses = autoreverses;
    return copy;
}

double Animation::runProgress(double fraction, double velocity) const {
    if (m_kind == Kind::linear) {
        return fraction;
    }
    if (m_kind == Kind::spring) {
        return fraction >= 1 ? 1 : springValue(m_response, m_damping, velocity, fraction * m_duration);
    }
    return m_curve.progress(fraction);
}

bool Animation::isFinished(double elapsed) const {
    if (m_repeats < 0) {
        return false;
    }
    return (elapsed - m_delay) * m_speed >= m_duration * m_repeats;
}

double Animation::progress(double elapsed, double initialVelocity) const {
    const double time = (elapsed - m_delay) * m_speed;
    if (time <= 0) {
        return 0;
    }
    if (m_duration <= 0 || isFinished(elapsed)) {
        return 1;
    }
    const double runs = std::floor(time / m_duration);
    const double fraction = time / m_duration - runs;
    const bool backwards = m_autoreverses && static_cast<long long>(runs) % 2 == 1;
    // Only a single spring run starts moving; repeats start from rest.
    const double velocity = m_repeats == 1 ? initialVelocity / m_speed : 0;
    return runProgress(backwards ? 1 - fraction : fraction, velocity);
}

double Animation::speedAt(double elapsed, double initialVelocity) const {
    constexpr double step = 1e-4;
    const double before = progress(std::max(0.0, elapsed - step), initialVelocity);
    return (progress(elapsed + step, initialVelocity) - before) / (elapsed + step - std::max(0.0, elapsed - step));
}

void withAnimation(const Animation& animation, const std::function<void()>& body) {
    struct Restore {
        std::optional<Animation> outer;
        ~Restore() { transactionAnimation = std::move(outer); }
    } restore{std::exchange(transactionAnimation, animation)};
    body();
}

std::optional<Animation> currentTransactionAnimation() {
    return transactionAnimation;
}

} // namespace platform::ui
