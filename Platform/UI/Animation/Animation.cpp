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

// The unit step response of a damped spring at `t` seconds.
double springValue(double response, double damping, double t) {
    const double omega = angularFrequency(response);
    if (damping < 1 - 1e-6) {
        const double damped = omega * std::sqrt(1 - damping * damping);
        return 1 - std::exp(-damping * omega * t) *
                       (std::cos(damped * t) + damping * omega / damped * std::sin(damped * t));
    }
    if (damping <= 1 + 1e-6) {
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    }
    const double root = std::sqrt(damping * damping - 1);
    const double slow = -omega * (damping - root);
    const double fast = -omega * (damping + root);
    return 1 - (fast * std::exp(slow * t) - slow * std::exp(fast * t)) / (fast - slow);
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

double Animation::runProgress(double fraction) const {
    if (m_kind == Kind::linear) {
        return fraction;
    }
    if (m_kind == Kind::spring) {
        return fraction >= 1 ? 1 : springValue(m_response, m_damping, fraction * m_duration);
    }
    return m_curve.progress(fraction);
}

bool Animation::isFinished(double elapsed) const {
    if (m_repeats < 0) {
        return false;
    }
    return (elapsed - m_delay) * m_speed >= m_duration * m_repeats;
}

double Animation::progress(double elapsed) const {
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
    return runProgress(backwards ? 1 - fraction : fraction);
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
