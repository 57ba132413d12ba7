#pragma once

#include "Platform/Core/Audio/AudioProcesses.hpp"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// Sink inputs of the PulseAudio server (also PipeWire's Pulse server), over one connection
// kept between calls. The server announces every stream that comes, changes or goes on it, so
// a listing is asked for only after such a notice; otherwise the last one answers. A server
// that went away or restarted is connected to again on the next call. Every call is bounded
// by the timeout, so a stuck server never holds a caller for long. Nothing runs between calls:
// the notices wait on the connection until the next one reads them.
class PulseAudioProcesses final : public AudioProcesses {
public:
    // No server: the one libpulse finds itself ($PULSE_SERVER, else the user's runtime
    // folder). The server is never started on demand.
    explicit PulseAudioProcesses(std::optional<std::string> server = std::nullopt,
                                 std::chrono::milliseconds timeout = std::chrono::milliseconds(1500));
    ~PulseAudioProcesses() override;
    PulseAudioProcesses(const PulseAudioProcesses&) = delete;
    PulseAudioProcesses& operator=(const PulseAudioProcesses&) = delete;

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
