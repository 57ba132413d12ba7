#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class PlaybackStatus { playing, paused, stopped };

enum class MediaPlayerCommand { playPause, nextTrack, previousTrack };

// What one player reports. Numbers are cleaned where they enter: durations and positions are
// finite and at least 0, the volume lies in 0...1.
struct MediaPlayerState {
    std::string identity;
    PlaybackStatus status = PlaybackStatus::stopped;
    std::string title;
    std::string artist;
    std::string album;
    double durationSeconds = 0;
    double positionSeconds = 0;
    std::optional<double> volume;

    bool operator==(const MediaPlayerState&) const = default;
};

// The desktop's music players, each known by its bus name; stands in for scripting the players.
// Every call is bounded in time; a player that does not answer reads as absent or refusing.
class MediaPlayers {
public:
    virtual ~MediaPlayers() = default;

    // The players present now: those the bus listed, in its order, then those that came since.
    virtual std::vector<std::string> playerNames() = 0;
    virtual std::optional<MediaPlayerState> state(const std::string& player) = 0;
    virtual bool send(const std::string& player, MediaPlayerCommand command) = 0;
    virtual bool setVolume(const std::string& player, double volume) = 0;
};

// No bus reachable: no players, every command refused.
class NullMediaPlayers final : public MediaPlayers {
public:
    std::vector<std::string> playerNames() override { return {}; }
    std::optional<MediaPlayerState> state(const std::string&) override { return std::nullopt; }
    bool send(const std::string&, MediaPlayerCommand) override { return false; }
    bool setVolume(const std::string&, double) override { return false; }
};

} // namespace platform
