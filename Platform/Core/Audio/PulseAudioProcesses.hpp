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
// the notices wait on the connection until the next one reads them. The client library lives
// in the sound module (PulseAudioModule), loaded on the first call; without it every call fails.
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
    // The module's connection, made on the first call; null, with the reason in m_failure, when
    // the module cannot be loaded.
    AudioProcesses* server();

    std::optional<std::string> m_server;
    std::chrono::milliseconds m_timeout;
    std::once_flag m_opened;
    std::unique_ptr<AudioProcesses> m_connection;
    std::string m_failure;
};

} // namespace platform
