#include "DovuNotchCore/Services/NotchMediaService.hpp"

#include "Platform/Core/Text/Trimming.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace notch {

namespace {

double cleanedSeconds(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

double cleanedLevel(double level) {
    return std::isnan(level) ? 0 : std::clamp(level, 0.0, 1.0);
}

dovu::DovuSuiteCommandKind commandKind(NotchMediaAction action) {
    switch (action) {
    case NotchMediaAction::playPause:
        return dovu::DovuSuiteCommandKind::musicTogglePlayPause;
    case NotchMediaAction::nextTrack:
        return dovu::DovuSuiteCommandKind::musicNextTrack;
    case NotchMediaAction::previousTrack:
        return dovu::DovuSuiteCommandKind::musicPreviousTrack;
    }
    return dovu::DovuSuiteCommandKind::musicTogglePlayPause;
}

platform::MediaPlayerCommand playerCommand(NotchMediaAction action) {
    switch (action) {
    case NotchMediaAction::playPause:
        return platform::MediaPlayerCommand::playPause;
    case NotchMediaAction::nextTrack:
        return platform::MediaPlayerCommand::nextTrack;
    case NotchMediaAction::previousTrack:
        return platform::MediaPlayerCommand::previousTrack;
    }
    return platform::MediaPlayerCommand::playPause;
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

} // namespace

NotchMediaService::NotchMediaService(platform::MediaPlayers& players, const dovu::DovuSuiteTelemetryBus& telemetryBus,
                                     dovu::DovuSuiteCommandBus& commandBus, Clock clock)
    : m_players(players), m_telemetryBus(telemetryBus), m_commandBus(commandBus), m_clock(std::move(clock)) {}

NotchMediaService::Clock NotchMediaService::defaultClock() {
    return [] { return std::chrono::system_clock::now(); };
}

std::optional<NotchMediaTrack> NotchMediaService::trackFromMusicStatus(const dovu::DovuMusicLiveStatus& status) {
    if (platform::trimmed(status.title).empty()) {
        return std::nullopt;
    }
    std::optional<std::string> badge;
    if (!status.qualityBadge.empty()) {
        badge = status.qualityBadge;
    }
    NotchMediaTrack track(status.title, status.artist, status.album, std::string(dovuMusicSourceName), status.isPlaying,
                          cleanedSeconds(status.durationSeconds), cleanedSeconds(status.elapsedSeconds),
                          cleanedLevel(status.volume), std::move(badge));
    track.positionReadAt = status.timestamp;
    return track;
}

std::optional<NotchMediaTrack> NotchMediaService::trackFromPlayer(const platform::MediaPlayerState& state,
                                                                  const std::string& sourceApp) {
    if (state.status == platform::PlaybackStatus::stopped) {
        return std::nullopt;
    }
    auto title = platform::trimmed(state.title);
    if (title.empty()) {
        return std::nullopt;
    }
    return NotchMediaTrack(std::move(title), platform::trimmed(state.artist), platform::trimmed(state.album), sourceApp,
                           state.status == platform::PlaybackStatus::playing, cleanedSeconds(state.durationSeconds),
                           cleanedSeconds(state.positionSeconds), std::nullopt, std::nullopt);
}

std::string NotchMediaService::formattedVolume(double volume) {
    char buffer[16];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), cleanedLevel(volume), std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

std::optional<NotchMediaTrack> NotchMediaService::fetchDovuMusicNowPlaying() const {
    const auto status = m_telemetryBus.readMusicStatus(m_clock(), dovuMusicMaxAgeSeconds);
    return status ? trackFromMusicStatus(*status) : std::nullopt;
}

std::optional<NotchMediaTrack> NotchMediaService::fetchNowPlaying() {
    std::vector<NotchMediaTrack> candidates;
    if (auto sibling = fetchDovuMusicNowPlaying()) {
        candidates.push_back(std::move(*sibling));
    }
    const dovu::DovuDate playersReadAt = m_clock();
    const auto names = m_players.playerNames();
    const bool spotifyRuns = std::find(names.begin(), names.end(), spotifyPlayerName) != names.end();
    if (spotifyRuns) {
        if (auto track = querySpotify()) {
            candidates.push_back(std::move(*track));
        }
    }
    if (auto other = queryOtherPlayer(names)) {
        if (auto track = trackFromPlayer(other->state, other->state.identity)) {
            candidates.push_back(std::move(*track));
        }
    }
    for (NotchMediaTrack& track : candidates) {
        if (!track.positionReadAt) {
            track.positionReadAt = playersReadAt;
        }
    }
    const auto playing = std::find_if(candidates.begin(), candidates.end(), [](const auto& t) { return t.isPlaying; });
    if (playing != candidates.end()) {
        return *playing;
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    return candidates.front();
}

bool NotchMediaService::perform(NotchMediaAction action, const std::optional<std::string>& preferredSourceApp) {
    // The sibling's tracks carry its source name, so a command for what is on screen goes back
    // to it (and nowhere else, even when it has gone).
    const auto lowered = preferredSourceApp ? dovu::lowercasedAscii(*preferredSourceApp) : std::string();
    const bool toSibling = preferredSourceApp ? contains(lowered, dovu::lowercasedAscii(dovuMusicSourceName))
                                              : fetchDovuMusicNowPlaying().has_value();
    if (toSibling) {
        return sendToDovuMusic(commandKind(action), std::nullopt);
    }

    const auto names = m_players.playerNames();
    std::optional<std::string> target;
    if (preferredSourceApp) {
        const bool spotifyRuns = std::find(names.begin(), names.end(), spotifyPlayerName) != names.end();
        if (contains(lowered, "spotify") && spotifyRuns) {
            target = std::string(spotifyPlayerName);
        } else {
            for (const auto& name : names) {
                if (name == spotifyPlayerName) {
                    continue;
                }
                const auto state = m_players.state(name);
                if (state && dovu::equalsIgnoringCase(state->identity, *preferredSourceApp)) {
                    target = name;
                    break;
                }
            }
        }
    }
    if (!target) {
        target = firstRunningMediaPlayer(names);
    }
    return target && m_players.send(*target, playerCommand(action));
}

bool NotchMediaService::setDovuMusicVolume(double volume) {
    return sendToDovuMusic(dovu::DovuSuiteCommandKind::musicSetVolume, formattedVolume(volume));
}

void NotchMediaService::fetchNowPlayingInBackground(platform::BackgroundExecutor& executor,
                                                    platform::MainQueue& mainQueue,
                                                    std::function<void(std::optional<NotchMediaTrack>)> completion) {
    executor.post([this, &mainQueue, completion = std::move(completion)]() mutable {
        auto track = fetchNowPlaying();
        mainQueue.post(
            [completion = std::move(completion), track = std::move(track)]() mutable { completion(std::move(track)); });
    });
}

void NotchMediaService::performInBackground(NotchMediaAction action, std::optional<std::string> preferredSourceApp,
                                            platform::BackgroundExecutor& executor, platform::MainQueue& mainQueue,
                                            std::function<void(bool)> completion) {
    executor.post([this, action, source = std::move(preferredSourceApp), &mainQueue,
                   completion = std::move(completion)]() mutable {
        const bool handedOver = perform(action, source);
        mainQueue.post([completion = std::move(completion), handedOver] { completion(handedOver); });
    });
}

std::optional<NotchMediaTrack> NotchMediaService::querySpotify() {
    const auto state = m_players.state(std::string(spotifyPlayerName));
    return state ? trackFromPlayer(*state, std::string(spotifySourceName)) : std::nullopt;
}

std::optional<NotchMediaService::OtherPlayer>
NotchMediaService::queryOtherPlayer(const std::vector<std::string>& names) {
    std::optional<OtherPlayer> paused;
    for (const auto& name : names) {
        if (name == spotifyPlayerName) {
            continue;
        }
        auto state = m_players.state(name);
        if (!state || !trackFromPlayer(*state, state->identity)) {
            continue;
        }
        if (state->status == platform::PlaybackStatus::playing) {
            return OtherPlayer{name, std::move(*state)};
        }
        if (!paused) {
            paused = OtherPlayer{name, std::move(*state)};
        }
    }
    return paused;
}

std::optional<std::string> NotchMediaService::firstRunningMediaPlayer(const std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), spotifyPlayerName) != names.end()) {
        return std::string(spotifyPlayerName);
    }
    if (auto other = queryOtherPlayer(names)) {
        return other->name;
    }
    const auto first =
        std::find_if(names.begin(), names.end(), [](const auto& name) { return name != spotifyPlayerName; });
    return first == names.end() ? std::nullopt : std::optional<std::string>(*first);
}

bool NotchMediaService::sendToDovuMusic(dovu::DovuSuiteCommandKind kind, std::optional<std::string> payload) {
    dovu::DovuSuiteCommandOptions options;
    options.payload = std::move(payload);
    return m_commandBus.send(kind, dovu::DovuSuiteApp::dovuNotch, dovu::DovuSuiteApp::dovuMusic, options);
}

} // namespace notch
