#pragma once

#include "Platform/Core/Result.hpp"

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

    NotchMediaTrack() = default;
    NotchMediaTrack(std::string title, std::string artist, std::string album, std::string sourceApp, bool isPlaying,
                    double durationSeconds, double elapsedSeconds, std::optional<double> volume,
                    std::optional<std::string> qualityBadge);

    // Elapsed over duration, within 0 to 1; 0 without a duration.
    double progress() const;
    // The title holds more than white space.
    bool hasContent() const;

    nlohmann::json encode() const;
    // Keeps the numbers as written.
    static platform::Result<NotchMediaTrack> decode(const nlohmann::json& json);

    bool operator==(const NotchMediaTrack&) const = default;
};

} // namespace notch
