#include "DovuNotchCore/Services/NotchQuickTimer.hpp"

#include "DovuNotchCore/Models/NotchJson.hpp"
#include "ViruVor/Localization/DovuText.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace notch {
namespace {

platform::SystemTime after(platform::SystemTime now, int seconds) {
    return now + std::chrono::seconds(seconds);
}

int narrowed(std::int64_t value, std::string_view key) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw NotchDecodeError("\"" + std::string(key) + "\" is out of range");
    }
    return static_cast<int>(value);
}

} // namespace

std::optional<NotchQuickTimerPreset> NotchQuickTimerPresets::fromMinutes(int minutes) {
    for (const auto preset : allCases) {
        if (NotchQuickTimerPresets::minutes(preset) == minutes) {
            return preset;
        }
    }
    return std::nullopt;
}

std::string NotchQuickTimerPresets::title(NotchQuickTimerPreset preset, dovu::DovuLanguage language) {
    switch (preset) {
    case NotchQuickTimerPreset::quickBreak:
        return dovu::dovuText("5m Break", "5 dk Mola", std::nullopt, language);
    case NotchQuickTimerPreset::sprint:
        return dovu::dovuText("15m Sprint", "15 dk Sprint", std::nullopt, language);
    case NotchQuickTimerPreset::pomodoro:
        return dovu::dovuText("25m Focus", "25 dk Odak", std::nullopt, language);
    case NotchQuickTimerPreset::deepWork:
        return dovu::dovuText("45m Deep", "45 dk Derin", std::nullopt, language);
    }
    return {};
}

NotchQuickTimerState::NotchQuickTimerState(std::string label, int totalSeconds, int remainingSeconds,
                                           NotchQuickTimerPhase phase,
                                           std::optional<platform::SystemTime> targetEndDate)
    : label(std::move(label)), totalSeconds(std::max(totalSeconds, 1)),
      remainingSeconds(std::clamp(remainingSeconds, 0, std::max(totalSeconds, 1))), phase(phase),
      targetEndDate(targetEndDate) {}

NotchQuickTimerState NotchQuickTimerState::start(int minutes, std::string label, platform::SystemTime now) {
    // Guarded against overflow: a countdown of more than a few thousand years is no quick timer.
    const int seconds = static_cast<int>(
        std::min<std::int64_t>(std::max(minutes, 1) * std::int64_t{60}, std::numeric_limits<int>::max()));
    return startSeconds(seconds, std::move(label), now);
}

NotchQuickTimerState NotchQuickTimerState::startSeconds(int seconds, std::string label, platform::SystemTime now) {
    const int total = std::max(seconds, 1);
    return NotchQuickTimerState(std::move(label), total, total, NotchQuickTimerPhase::running, after(now, total));
}

NotchQuickTimerState::Tick NotchQuickTimerState::tick(platform::SystemTime now) const {
    if (phase != NotchQuickTimerPhase::running || !targetEndDate) {
        return {*this, false};
    }
    const std::chrono::duration<double> left = *targetEndDate - now;
    const double leftSeconds = std::ceil(left.count());
    if (leftSeconds <= 0) {
        return {NotchQuickTimerState(label, totalSeconds, 0, NotchQuickTimerPhase::completed, std::nullopt), true};
    }
    const int remaining = static_cast<int>(std::min<double>(totalSeconds, leftSeconds));
    return {NotchQuickTimerState(label, totalSeconds, remaining, NotchQuickTimerPhase::running, targetEndDate), false};
}

NotchQuickTimerState NotchQuickTimerState::paused(platform::SystemTime now) const {
    if (phase != NotchQuickTimerPhase::running) {
        return *this;
    }
    const auto ticked = tick(now);
    if (ticked.state.phase == NotchQuickTimerPhase::completed) {
        return ticked.state;
    }
    return NotchQuickTimerState(label, totalSeconds, ticked.state.remainingSeconds, NotchQuickTimerPhase::paused,
                                std::nullopt);
}

NotchQuickTimerState NotchQuickTimerState::resumed(platform::SystemTime now) const {
    if (phase != NotchQuickTimerPhase::paused || remainingSeconds <= 0) {
        return *this;
    }
    return NotchQuickTimerState(label, totalSeconds, remainingSeconds, NotchQuickTimerPhase::running,
                                after(now, remainingSeconds));
}

NotchQuickTimerState NotchQuickTimerState::reset() const {
    return NotchQuickTimerState(label, totalSeconds, totalSeconds, NotchQuickTimerPhase::idle, std::nullopt);
}

double NotchQuickTimerState::progressRatio() const {
    if (totalSeconds < 1) {
        return 0;
    }
    const double ratio = static_cast<double>(totalSeconds - static_cast<std::int64_t>(remainingSeconds)) / totalSeconds;
    return std::clamp(ratio, 0.0, 1.0);
}

std::string NotchQuickTimerState::formattedMMSS() const {
    const int seconds = std::max(remainingSeconds, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

nlohmann::json NotchQuickTimerState::encode() const {
    nlohmann::json json{{"label", label},
                        {"totalSeconds", totalSeconds},
                        {"remainingSeconds", remainingSeconds},
                        {"phase", rawValue(phase)}};
    if (targetEndDate) {
        json["targetEndDate"] = platform::IsoDate::format(*targetEndDate);
    }
    return json;
}

platform::Result<NotchQuickTimerState> NotchQuickTimerState::decode(const nlohmann::json& json) {
    return decodeCatching<NotchQuickTimerState>([&] {
        using namespace json_field;
        const auto& fields = object(json, "quick timer state");
        NotchQuickTimerState state;
        state.label = string(require(fields, "label"), "label");
        state.totalSeconds = narrowed(integer(require(fields, "totalSeconds"), "totalSeconds"), "totalSeconds");
        state.remainingSeconds =
            narrowed(integer(require(fields, "remainingSeconds"), "remainingSeconds"), "remainingSeconds");
        state.phase = json_field::rawValue<NotchQuickTimerPhase>(require(fields, "phase"), "phase");
        if (const auto end = optional(fields, "targetEndDate", string)) {
            state.targetEndDate = platform::IsoDate::parse(*end);
            if (!state.targetEndDate) {
                throw NotchDecodeError("\"targetEndDate\" is not an ISO 8601 date");
            }
        }
        return state;
    });
}

} // namespace notch
