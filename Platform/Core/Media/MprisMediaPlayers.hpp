#pragma once

#include "Platform/Core/Media/MediaPlayers.hpp"
#include "Platform/Core/Result.hpp"

#include <chrono>
#include <memory>
#include <string>

namespace platform {

// Players that speak MPRIS on the session bus ("org.mpris.MediaPlayer2.<name>"). The names are
// listed once and then kept from the bus's notices of players coming and going, and a player's
// identity is asked once while it stays, so reading a player's state is one round trip.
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
    struct Roster;
    class Connection;

    MprisMediaPlayers(std::unique_ptr<Connection> connection, std::chrono::milliseconds timeout);
    static bool isPlayerName(const std::string& name);

    std::unique_ptr<Connection> m_connection;
    std::chrono::milliseconds m_timeout;
};

} // namespace platform
