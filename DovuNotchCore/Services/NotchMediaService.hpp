#pragma once

#include "DovuNotchCore/Models/NotchMediaTrack.hpp"
#include "DovuNotchCore/Services/NotchMediaAction.hpp"
#include "Platform/Core/Media/MediaPlayers.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "ViruVor/System/DovuMusicLiveStatus.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"
#include "ViruVor/System/DovuSuiteTelemetryBus.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace notch {

// What is playing and the transport of the music players, asked in a fixed order: the music
// sibling app (its live record, and commands over the suite command bus), then the desktop's
// players over MPRIS: Spotify first, then the first other player. A player that is not there
// is never asked. Keeps no state; blocking calls are bounded by the players' time limit and
// belong off the UI thread (the ...InBackground forms do that).
class NotchMediaService {
public:
    using Clock = std::function<dovu::DovuDate()>;

    static constexpr std::string_view spotifyPlayerName = "org.mpris.MediaPlayer2.spotify";
    static constexpr std::string_view spotifySourceName = "Spotify";
    // The sourceApp of every track of the music sibling; the view model compares against it.
    static constexpr std::string_view dovuMusicSourceName = "DovuMusic";
    // A sibling record older than this (or stamped further ahead) is not used.
    static constexpr double dovuMusicMaxAgeSeconds = 24;

    NotchMediaService(platform::MediaPlayers& players, const dovu::DovuSuiteTelemetryBus& telemetryBus,
                      dovu::DovuSuiteCommandBus& commandBus, Clock clock = defaultClock());

    std::optional<NotchMediaTrack> fetchDovuMusicNowPlaying() const;
    // The first playing candidate, else the first candidate.
    std::optional<NotchMediaTrack> fetchNowPlaying();
    // True when the command was handed over.
    bool perform(NotchMediaAction action, const std::optional<std::string>& preferredSourceApp);
    bool setDovuMusicVolume(double volume);

    // The blocking calls on the executor, answered on the main queue. The service must outlive
    // the executor's tasks.
    void fetchNowPlayingInBackground(platform::BackgroundExecutor& executor, platform::MainQueue& mainQueue,
                                     std::function<void(std::optional<NotchMediaTrack>)> completion);
    void performInBackground(NotchMediaAction action, std::optional<std::string> preferredSourceApp,
                             platform::BackgroundExecutor& executor, platform::MainQueue& mainQueue,
                             std::function<void(bool)> completion);

    static std::optional<NotchMediaTrack> trackFromMusicStatus(const dovu::DovuMusicLiveStatus& status);
    // Playing or paused with a title; the player's identity names the source unless given.
    static std::optional<NotchMediaTrack> trackFromPlayer(const platform::MediaPlayerState& state,
                                                          const std::string& sourceApp);
    // Three decimals with a point whatever the locale: 0.5 gives "0.500".
    static std::string formattedVolume(double volume);
    static Clock defaultClock();

private:
    struct OtherPlayer {
        std::string name;
        platform::MediaPlayerState state;
    };

    std::optional<NotchMediaTrack> querySpotify();
    // The first other player that plays, else the first other one holding a paused track.
    std::optional<OtherPlayer> queryOtherPlayer(const std::vector<std::string>& names);
    std::optional<std::string> firstRunningMediaPlayer(const std::vector<std::string>& names);
    bool sendToDovuMusic(dovu::DovuSuiteCommandKind kind, std::optional<std::string> payload);

    platform::MediaPlayers& m_players;
    const dovu::DovuSuiteTelemetryBus& m_telemetryBus;
    dovu::DovuSuiteCommandBus& m_commandBus;
    Clock m_clock;
};

} // namespace notch
