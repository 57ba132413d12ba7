#pragma once

#include "DovuNotchCore/Services/NotchActiveAudioApp.hpp"
#include "Platform/Core/Audio/AudioProcesses.hpp"
#include "Platform/Core/Processes/ProcessTable.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"
#include "ViruVor/System/DovuMixerLiveStatus.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace notch {

// Which applications play sound, from the mixer app's live record while it publishes one,
// otherwise from the sound server's streams; muting goes to the mixer app, or to the streams
// of an app the scan found.
class NotchAudioAppsService {
public:
    NotchAudioAppsService(platform::Workspace& workspace, platform::AudioProcesses& audio,
                          const platform::ProcessTable& processes);

    // Cached until invalidateCache().
    bool isDovuMixerInstalled();
    void invalidateCache();

    // Channels that play or are muted, playing first, then muted first, then by name.
    static std::vector<NotchActiveAudioApp> extractActiveApps(const dovu::DovuMixerLiveStatus& status);
    // The applications whose streams play now, one entry per application, by name. Remembers
    // the streams of each entry for muting.
    std::vector<NotchActiveAudioApp> detectPlayingAppsViaSystem();
    // Mutes or unmutes every stream of an entry of the last scan; false when it has none left.
    bool setSystemMuted(const NotchActiveAudioApp& app, bool muted);

private:
    struct Owner {
        std::string id;
        std::string bundleID;
        std::string appName;
    };

    std::optional<Owner>
    resolveParentDesktopApp(const platform::AudioStream& stream,
                            const std::map<int, platform::RunningApplication>& byPID,
                            const std::map<std::string, platform::RunningApplication>& regularByBundle) const;
    int topmostProcessOfSameProgram(int pid) const;

    platform::Workspace& m_workspace;
    platform::AudioProcesses& m_audio;
    const platform::ProcessTable& m_processes;

    std::mutex m_mutex;
    std::optional<bool> m_cachedMixerInstalled;                       // Guarded by m_mutex.
    std::map<std::string, std::vector<std::uint32_t>> m_streamsByApp; // Guarded by m_mutex.
};

} // namespace notch
