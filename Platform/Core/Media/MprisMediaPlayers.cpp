#include "Platform/Core/Media/MprisMediaPlayers.hpp"

#include <sdbus-c++/sdbus-c++.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace platform {

namespace {

constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

using Properties = std::map<std::string, sdbus::Variant>;

double cleanedSeconds(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Players disagree on the integer type of times (the standard says microseconds as int64).
std::optional<double> number(const sdbus::Variant& value) {
    const std::string type = value.peekValueType();
    if (type == "x") {
        return static_cast<double>(value.get<int64_t>());
    }
    if (type == "t") {
        return static_cast<double>(value.get<uint64_t>());
    }
    if (type == "i") {
        return value.get<int32_t>();
    }
    if (type == "u") {
        return value.get<uint32_t>();
    }
    if (type == "d") {
        return value.get<double>();
    }
    return std::nullopt;
}

std::string text(const Properties& properties, const std::string& key) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.peekValueType() != "s") {
        return {};
    }
    return found->second.get<std::string>();
}

// xesam:artist is a list of names; a few players send a single string.
std::string artists(const Properties& metadata) {
    const auto found = metadata.find("xesam:artist");
    if (found == metadata.end()) {
        return {};
    }
    if (found->second.peekValueType() == "s") {
        return found->second.get<std::string>();
    }
    if (found->second.peekValueType() != "as") {
        return {};
    }
    std::string joined;
    for (const auto& name : found->second.get<std::vector<std::string>>()) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

double microsecondsAsSeconds(const Properties& properties, const std::string& key) {
    const auto found = properties.find(key);
    if (found == properties.end()) {
        return 0;
    }
    const auto value = number(found->second);
    return value ? cleanedSeconds(*value / 1e6) : 0;
}

PlaybackStatus playbackStatus(const std::string& status) {
    if (status == "Playing") {
        return PlaybackStatus::playing;
    }
    if (status == "Paused") {
        return PlaybackStatus::paused;
    }
    return PlaybackStatus::stopped;
}

const char* methodName(MediaPlayerCommand command) {
    switch (command) {
    case MediaPlayerCommand::playPause:
        return "PlayPause";
    case MediaPlayerCommand::nextTrack:
        return "Next";
    case MediaPlayerCommand::previousTrack:
        return "Previous";
    }
    return "PlayPause";
}

} // namespace

Result<std::unique_ptr<MprisMediaPlayers>> MprisMediaPlayers::connect(std::chrono::milliseconds timeout) {
    try {
        return std::unique_ptr<MprisMediaPlayers>(new MprisMediaPlayers(sdbus::createSessionBusConnection(), timeout));
    } catch (const sdbus::Error& error) {
        return makeError("unavailable", "session bus: " + error.getMessage());
    }
}

Result<std::unique_ptr<MprisMediaPlayers>> MprisMediaPlayers::connect(const std::string& address,
                                                                      std::chrono::milliseconds timeout) {
    // The bus library keeps the half-made connection of a start that fails, so a bus socket
    // that is not there is told apart first.
    constexpr std::string_view unixPath = "unix:path=";
    if (address.starts_with(unixPath) && address.find(',') == std::string::npos) {
        std::error_code error;
        if (!std::filesystem::exists(address.substr(unixPath.size()), error)) {
            return makeError("unavailable", "session bus: no bus at " + address);
        }
    }
    try {
        return std::unique_ptr<MprisMediaPlayers>(
            new MprisMediaPlayers(sdbus::createSessionBusConnectionWithAddress(address), timeout));
    } catch (const sdbus::Error& error) {
        return makeError("unavailable", "session bus: " + error.getMessage());
    }
}

MprisMediaPlayers::MprisMediaPlayers(std::unique_ptr<sdbus::IConnection> connection, std::chrono::milliseconds timeout)
    : m_connection(std::move(connection)), m_timeout(timeout) {}

MprisMediaPlayers::~MprisMediaPlayers() = default;

bool MprisMediaPlayers::isPlayerName(const std::string& name) {
    return name.size() > busNamePrefix.size() && name.starts_with(busNamePrefix);
}

std::vector<std::string> MprisMediaPlayers::playerNames() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    try {
        auto bus = sdbus::createProxy(*m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        bus->callMethod("ListNames").onInterface("org.freedesktop.DBus").withTimeout(m_timeout).storeResultsTo(names);
    } catch (const sdbus::Error&) {
        return {};
    }
    std::erase_if(names, [](const std::string& name) { return !isPlayerName(name); });
    return names;
}

std::optional<MediaPlayerState> MprisMediaPlayers::state(const std::string& player) {
    if (!isPlayerName(player)) {
        return std::nullopt;
    }
    std::lock_guard lock(m_mutex);
    try {
        auto proxy = sdbus::createProxy(*m_connection, player, objectPath);
        Properties properties;
        proxy->callMethod("GetAll")
            .onInterface(propertiesInterface)
            .withTimeout(m_timeout)
            .withArguments(std::string(playerInterface))
            .storeResultsTo(properties);

        MediaPlayerState state;
        state.status = playbackStatus(text(properties, "PlaybackStatus"));
        if (const auto metadata = properties.find("Metadata");
            metadata != properties.end() && metadata->second.peekValueType() == "a{sv}") {
            const auto values = metadata->second.get<Properties>();
            state.title = text(values, "xesam:title");
            state.artist = artists(values);
            state.album = text(values, "xesam:album");
            state.durationSeconds = microsecondsAsSeconds(values, "mpris:length");
        }
        state.positionSeconds = microsecondsAsSeconds(properties, "Position");
        if (const auto volume = properties.find("Volume"); volume != properties.end()) {
            if (const auto level = number(volume->second)) {
                state.volume = std::isnan(*level) ? 0.0 : std::clamp(*level, 0.0, 1.0);
            }
        }

        sdbus::Variant identity;
        try {
            proxy->callMethod("Get")
                .onInterface(propertiesInterface)
                .withTimeout(m_timeout)
                .withArguments(std::string(rootInterface), std::string("Identity"))
                .storeResultsTo(identity);
            if (identity.peekValueType() == "s") {
                state.identity = identity.get<std::string>();
            }
        } catch (const sdbus::Error&) {
            // Identity is optional to players; the bus name stands in.
        }
        if (state.identity.empty()) {
            state.identity = player.substr(busNamePrefix.size());
        }
        return state;
    } catch (const sdbus::Error&) {
        return std::nullopt;
    }
}

bool MprisMediaPlayers::send(const std::string& player, MediaPlayerCommand command) {
    if (!isPlayerName(player)) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    try {
        auto proxy = sdbus::createProxy(*m_connection, player, objectPath);
        proxy->callMethod(methodName(command)).onInterface(playerInterface).withTimeout(m_timeout);
        return true;
    } catch (const sdbus::Error&) {
        return false;
    }
}

bool MprisMediaPlayers::setVolume(const std::string& player, double volume) {
    if (!isPlayerName(player)) {
        return false;
    }
    const double level = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    std::lock_guard lock(m_mutex);
    try {
        auto proxy = sdbus::createProxy(*m_connection, player, objectPath);
        proxy->callMethod("Set")
            .onInterface(propertiesInterface)
            .withTimeout(m_timeout)
            .withArguments(std::string(playerInterface), std::string("Volume"), sdbus::Variant(level));
        return true;
    } catch (const sdbus::Error&) {
        return false;
    }
}

} // namespace platform
