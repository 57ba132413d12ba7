#include "Platform/Core/Audio/PulseAudioProcesses.hpp"

#include "Platform/Core/Audio/PulseAudioModule.hpp"
#include "Platform/Core/Bundle/ProgramModule.hpp"

namespace platform {

PulseAudioProcesses::PulseAudioProcesses(std::optional<std::string> server, std::chrono::milliseconds timeout)
    : m_server(std::move(server)), m_timeout(timeout) {}

PulseAudioProcesses::~PulseAudioProcesses() = default;

AudioProcesses* PulseAudioProcesses::server() {
    std::call_once(m_opened, [this] {
        if (void* entry = ProgramModule::open(pulseAudioModuleName, pulseAudioModuleEntry, m_failure)) {
            m_connection.reset(
                reinterpret_cast<decltype(&dovuPulseAudioModuleCalls)>(entry)()->open(m_server, m_timeout));
        }
    });
    return m_connection.get();
}

Result<std::vector<AudioStream>> PulseAudioProcesses::streams() {
    if (auto* connection = server()) {
        return connection->streams();
    }
    return makeError("unavailable", m_failure);
}

Result<void> PulseAudioProcesses::setMuted(std::uint32_t streamIndex, bool muted) {
    if (auto* connection = server()) {
        return connection->setMuted(streamIndex, muted);
    }
    return makeError("unavailable", m_failure);
}

} // namespace platform
