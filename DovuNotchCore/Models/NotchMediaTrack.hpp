#pragma once

#include "Platform/Core/Result.hpp"
#include "Platform/Core/Time/Scheduler.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace notch {

// What is playing now. The constructor clamps the numbers; assigning a field later does not.
struct NotchMediaTrack {
    std::string title;
    std::string artist;
    std::string album;
    std::string sourceApp; // the player it came from
    bool isPlaying = false;
    double durationSeconds = 0;
    double elapsedSeconds = 0;
    std::optional<double> volume; // 0 to 1
    std::optional<std::string> qualityBadge;
    // When elapsedSeconds was read from the player: a playing track's position runs on from it.
    // Kept in the running app only.
    std::optional<platform::SystemTime> positionReadAt;

    NotchMediaTrack() = default;
    NotchMediaTrack(std::string title, std::string artist, std::string album, std::string sourceApp, bool isPlaying,
                    double durationSeconds, double elapsedSeconds, std::optional<double> volume,
                    std::optional<std::string> qualityBadge);

    // Elapsed over duration, within 0 to 1; 0 without a duration.
    double progress() const;
    // Where the track has got to at `now`: run on from where it was read while it plays, never
    // past a known duration; where it was read when paused or read at no known time.
    double elapsedSecondsAt(platform::SystemTime now) const;
    double progressAt(platform::SystemTime now) const;
    // The same track in the same state, read again at a position where `earlier` had run on to
    // (give or take what a player's clock strays): it shows as `earlier` shows.
    bool continues(const NotchMediaTrack& earlier) const;
    // The title holds more than white space.
    bool hasContent() const;

    nlohmann::json encode() const;
    // Keeps the numbers as written.
    static platform::Result<NotchMediaTrack> decode(const nlohmann::json& json);

    bool operator==(const NotchMediaTrack&) const = default;
};

} // namespace notch
