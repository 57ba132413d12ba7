#pragma once

#include "Platform/Core/Audio/AudioProcesses.hpp"

#include <chrono>
#include <optional>
#include <string>

namespace platform {

// What the sound module offers: the sound server's client library, and the codecs it brings,
// live in a module beside the program, loaded on the first listing (PulseAudioProcesses).
struct PulseAudioModuleCalls {
    // A new connection to the server, owned by the caller.
    AudioProcesses* (*open)(const std::optional<std::string>& server, std::chrono::milliseconds timeout);
};

inline constexpr const char* pulseAudioModuleEntry = "dovuPulseAudioModuleCalls";
inline constexpr const char* pulseAudioModuleName = "libdovunotch_sound.so";

} // namespace platform

// The module's one export.
extern "C" const platform::PulseAudioModuleCalls* dovuPulseAudioModuleCalls();
