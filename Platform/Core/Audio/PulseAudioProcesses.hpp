#pragma once

#include "Platform/Core/Audio/AudioProcesses.hpp"

#include <chrono>
#include <optional>
#include <string>

namespace platform {

// Sink inputs of the PulseAudio server (also PipeWire's Pulse server). Each call opens its own
// short connection, bounded by the timeout, so a stuck server never holds a caller for long.
class PulseAudioProcesses final : public AudioProcesses {
public:
    // No server: the one libpulse finds itself ($PULSE_SERVER, else the user's runtime
    // folder). The server is never started on demand.
    explicit PulseAudioProcesses(std::optional<std::string> server = std::nullopt,
                                 std::chrono::milliseconds timeout = std::chrono::milliseconds(1500));

    Result<std::vector<AudioStream>> streams() override;
    Result<void> setMuted(std::uint32_t streamIndex, bool muted) override;

private:
    std::optional<std::string> m_server;
    std::chrono::milliseconds m_timeout;
};

} // namespace platform
