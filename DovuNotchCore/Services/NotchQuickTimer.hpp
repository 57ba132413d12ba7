#pragma once

#include "DovuNotchCore/Models/NotchRawValue.hpp"
#include "Platform/Core/Result.hpp"
#include "Platform/Core/Time/IsoDate.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>

namespace notch {

enum class NotchQuickTimerPhase { idle, running, paused, completed };

template <>
struct RawValues<NotchQuickTimerPhase> {
    static constexpr std::array<std::string_view, 4> names{"idle", "running", "paused", "completed"};
};

// The raw value is the number of minutes.
enum class NotchQuickTimerPreset : int { quickBreak = 5, sprint = 15, pomodoro = 25, deepWork = 45 };

struct NotchQuickTimerPresets {
    static constexpr std::array<NotchQuickTimerPreset, 4> allCases{
        NotchQuickTimerPreset::quickBreak, NotchQuickTimerPreset::sprint, NotchQuickTimerPreset::pomodoro,
        NotchQuickTimerPreset::deepWork};

    static std::optional<NotchQuickTimerPreset> fromMinutes(int minutes);
    static constexpr int minutes(NotchQuickTimerPreset preset) { return static_cast<int>(preset); }
    static constexpr int seconds(NotchQuickTimerPreset preset) { return minutes(preset) * 60; }
    static std::string title(NotchQuickTimerPreset preset, dovu::DovuLanguage language);
};

// A short countdown as an immutable value: every operation takes the current time and returns
// the next state, so the caller owns the clock.
struct NotchQuickTimerState {
    struct Tick;

    std::string label;
    int totalSeconds = 1;
    int remainingSeconds = 0;
    NotchQuickTimerPhase phase = NotchQuickTimerPhase::idle;
    std::optional<platform::SystemTime> targetEndDate; // only while running

    // Raises the total to at least 1 and clamps the remaining seconds into 0...total.
    NotchQuickTimerState(std::string label, int totalSeconds, int remainingSeconds, NotchQuickTimerPhase phase,
                         std::optional<platform::SystemTime> targetEndDate);

    static NotchQuickTimerState start(int minutes, std::string label, platform::SystemTime now);
    static NotchQuickTimerState startSeconds(int seconds, std::string label, platform::SystemTime now);

    Tick tick(platform::SystemTime now) const;
    NotchQuickTimerState paused(platform::SystemTime now) const;
    NotchQuickTimerState resumed(platform::SystemTime now) const;
    NotchQuickTimerState reset() const;

    bool isRunning() const { return phase == NotchQuickTimerPhase::running; }
    bool isActiveOrPaused() const { return isRunning() || phase == NotchQuickTimerPhase::paused; }
    double progressRatio() const;
    // "MM:SS"; minutes go past two digits when needed.
    std::string formattedMMSS() const;

    // "targetEndDate" only while there is one, as an ISO 8601 date.
    nlohmann::json encode() const;
    // Stores the four required fields unchecked, as they were written.
    static platform::Result<NotchQuickTimerState> decode(const nlohmann::json& json);

    bool operator==(const NotchQuickTimerState&) const = default;

private:
    NotchQuickTimerState() = default;
};

struct NotchQuickTimerState::Tick {
    NotchQuickTimerState state;
    bool didComplete = false;
};

} // namespace notch
