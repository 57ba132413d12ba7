#pragma once

#include "Platform/Core/Media/MediaPlayers.hpp"
#include "Platform/Core/Result.hpp"

#include <chrono>
#include <memory>
#include <mutex>

namespace sdbus {
class IConnection;
}

namespace platform {

// Players that speak MPRIS on the session bus ("org.mpris.MediaPlayer2.<name>").
class MprisMediaPlayers final : public MediaPlayers {
public:
    static constexpr std::string_view busNamePrefix = "org.mpris.MediaPlayer2.";

    // The user's session bus, or the bus at the given address.
    static Result<std::unique_ptr<MprisMediaPlayers>>
    connect(std::chrono::milliseconds timeout = std::chrono::milliseconds(1500));
    static Result<std::unique_ptr<MprisMediaPlayers>>
    connect(const std::string& address, std::chrono::milliseconds timeout = std::chrono::milliseconds(1500));
    ~MprisMediaPlayers() override;

    std::vector<std::string> playerNames() override;
    std::optional<MediaPlayerState> state(const std::string& player) override;
    bool send(const std::string& player, MediaPlayerCommand command) override;
    bool setVolume(const std::string& player, double volume) override;

private:
    MprisMediaPlayers(std::unique_ptr<sdbus::IConnection> connection, std::chrono::milliseconds timeout);
    static bool isPlayerName(const std::string& name);

    std::mutex m_mutex; // One call at a time: a bus connection is not shared between threads.
    std::unique_ptr<sdbus::IConnection> m_connection; // Guarded by m_mutex.
    std::chrono::milliseconds m_timeout;
};

} // namespace platform
