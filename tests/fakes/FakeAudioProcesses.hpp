#pragma once

#include "Platform/Core/Audio/AudioProcesses.hpp"

#include <mutex>
#include <utility>

namespace fakes {

// Streams a test sets; muting changes them the way a sound server would. Safe to use from
// several threads.
class FakeAudioProcesses final : public platform::AudioProcesses {
public:
    void setStreams(std::vector<platform::AudioStream> streams) {
        std::lock_guard lock(m_mutex);
        m_streams = std::move(streams);
    }
    void setUnavailable(bool unavailable) {
        std::lock_guard lock(m_mutex);
        m_unavailable = unavailable;
    }
    std::vector<platform::AudioStream> currentStreams() const {
        std::lock_guard lock(m_mutex);
        return m_streams;
    }
    int listingCount() const {
        std::lock_guard lock(m_mutex);
        return m_listings;
    }

    platform::Result<std::vector<platform::AudioStream>> streams() override {
        std::lock_guard lock(m_mutex);
        ++m_listings;
        if (m_unavailable) {
            return platform::makeError("unavailable", "no sound server");
        }
        return m_streams;
    }

    platform::Result<void> setMuted(std::uint32_t streamIndex, bool muted) override {
        std::lock_guard lock(m_mutex);
        if (m_unavailable) {
            return platform::makeError("unavailable", "no sound server");
        }
        for (auto& stream : m_streams) {
            if (stream.index == streamIndex) {
                stream.isMuted = muted;
                return {};
            }
        }
        return platform::makeError("not-found", "no such stream");
    }

private:
    mutable std::mutex m_mutex;
    std::vector<platform::AudioStream> m_streams; // Guarded by m_mutex.
    bool m_unavailable = false;                   // Guarded by m_mutex.
    int m_listings = 0;                           // Guarded by m_mutex.
};

} // namespace fakes
