#pragma once

#include "Platform/Core/Audio/PulseAudioModule.hpp"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The sound module's side of PulseAudioProcesses: sink inputs of the server over one connection
// kept between calls, as that class describes.
class PulseAudioServer final : public AudioProcesses {
public:
    PulseAudioServer(std::optional<std::string> server, std::chrono::milliseconds timeout);
    ~PulseAudioServer() override;
    PulseAudioServer(const PulseAudioServer&) = delete;
    PulseAudioServer& operator=(const PulseAudioServer&) = delete;

    Result<std::vector<AudioStream>> streams() override;
    Result<void> setMuted(std::uint32_t streamIndex, bool muted) override;

private:
    class Connection;
    using Clock = std::chrono::steady_clock;

    // Keeps the connection when it still works, else opens a new one; with m_mutex held.
    Result<void> connect(Clock::time_point deadline);

    std::optional<std::string> m_server;
    std::chrono::milliseconds m_timeout;
    std::mutex m_mutex;
    std::unique_ptr<Connection> m_connection; // Guarded by m_mutex.
};

} // namespace platform
