#include "DovuNotchCore/Models/NotchMediaTrack.hpp"

#include "DovuNotchCore/Models/NotchJson.hpp"
#include "Platform/Core/Text/Trimming.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace notch {
namespace {

double nonNegative(double value) {
    return std::isnan(value) || value < 0 ? 0 : value;
}

// A position read again this close to where the earlier one ran on to is the same position:
// players report it with their own clock and the read takes a moment.
constexpr double positionTolerance = 0.5;

double progressOf(double elapsed, double duration) {
    if (!(duration > 0)) {
        return 0;
    }
    const double quotient = elapsed / duration;
    if (std::isnan(quotient) || quotient < 0) {
        return 0;
    }
    return std::min(quotient, 1.0);
}

} // namespace

NotchMediaTrack::NotchMediaTrack(std::string title, std::string artist, std::string album, std::string sourceApp,
                                 bool isPlaying, double durationSeconds, double elapsedSeconds,
                                 std::optional<double> volume, std::optional<std::string> qualityBadge)
    : title(std::move(title)), artist(std::move(artist)), album(std::move(album)), sourceApp(std::move(sourceApp)),
      isPlaying(isPlaying), durationSeconds(nonNegative(durationSeconds)), elapsedSeconds(nonNegative(elapsedSeconds)),
      volume(volume ? std::optional<double>(std::min(nonNegative(*volume), 1.0)) : std::nullopt),
      qualityBadge(std::move(qualityBadge)) {}

double NotchMediaTrack::progress() const {
    return progressOf(elapsedSeconds, durationSeconds);
}

double NotchMediaTrack::elapsedSecondsAt(platform::SystemTime now) const {
    if (!isPlaying || !positionReadAt || !std::isfinite(elapsedSeconds) || elapsedSeconds < 0) {
        return elapsedSeconds;
    }
    const double ran = std::chrono::duration<double>(now - *positionReadAt).count();
    const double position = elapsedSeconds + std::max(0.0, ran);
    return durationSeconds > 0 ? std::min(position, std::max(durationSeconds, elapsedSeconds)) : position;
}

double NotchMediaTrack::progressAt(platform::SystemTime now) const {
    return progressOf(elapsedSecondsAt(now), durationSeconds);
}

bool NotchMediaTrack::continues(const NotchMediaTrack& earlier) const {
    if (std::tie(title, artist, album, sourceApp, isPlaying, durationSeconds, volume, qualityBadge) !=
        std::tie(earlier.title, earlier.artist, earlier.album, earlier.sourceApp, earlier.isPlaying,
                 earlier.durationSeconds, earlier.volume, earlier.qualityBadge)) {
        return false;
    }
    if (!positionReadAt || !earlier.positionReadAt) {
        return elapsedSeconds == earlier.elapsedSeconds;
    }
    return std::abs(earlier.elapsedSecondsAt(*positionReadAt) - elapsedSeconds) <= positionTolerance;
}

bool NotchMediaTrack::hasContent() const {
    return !platform::trimmed(title).empty();
}

nlohmann::json NotchMediaTrack::encode() const {
    nlohmann::json json = {
        {"title", title},
        {"artist", artist},
        {"album", album},
        {"sourceApp", sourceApp},
        {"isPlaying", isPlaying},
        {"durationSeconds", durationSeconds},
        {"elapsedSeconds", elapsedSeconds},
    };
    if (volume) {
        json["volume"] = *volume;
    }
    if (qualityBadge) {
        json["qualityBadge"] = *qualityBadge;
    }
    return json;
}

platform::Result<NotchMediaTrack> NotchMediaTrack::decode(const nlohmann::json& json) {
    return decodeCatching<NotchMediaTrack>([&] {
        using namespace json_field;
        const auto& fields = object(json, "media track");
        NotchMediaTrack track;
        track.title = string(require(fields, "title"), "title");
        track.artist = string(require(fields, "artist"), "artist");
        track.album = string(require(fields, "album"), "album");
        track.sourceApp = string(require(fields, "sourceApp"), "sourceApp");
        track.isPlaying = boolean(require(fields, "isPlaying"), "isPlaying");
        track.durationSeconds = number(require(fields, "durationSeconds"), "durationSeconds");
        track.elapsedSeconds = number(require(fields, "elapsedSeconds"), "elapsedSeconds");
        track.volume = optional(fields, "volume", number);
        track.qualityBadge = optional(fields, "qualityBadge", string);
        return track;
    });
}

} // namespace notch
