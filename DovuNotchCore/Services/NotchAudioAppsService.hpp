#pragma once

#include "DovuNotchCore/Services/NotchActiveAudioApp.hpp"
#include "Platform/Core/Audio/AudioProcesses.hpp"
#include "Platform/Core/Processes/ProcessTable.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"
#include "ViruVor/System/DovuMixerLiveStatus.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"
#include "ViruVor/System/DovuSuiteTelemetryBus.hpp"

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace notch {

// Which applications play sound, from the mixer app's live record while it publishes one,
// otherwise from the sound server's streams; muting goes to the mixer app, or to the streams
// of an app the scan found. The sound server mutes streams itself, so the scan needs no mixer
// app.
class NotchAudioAppsService {
public:
    // A mixer record older than this, or whose sender has ended, counts as absent.
    static constexpr double mixerMaxAgeSeconds = 18;

    NotchAudioAppsService(const dovu::DovuSuiteTelemetryBus& telemetryBus, dovu::DovuSuiteCommandBus& commandBus,
                          platform::Workspace& workspace, platform::AudioProcesses& audio,
                          const platform::ProcessTable& processes);

    // Cached until invalidateCache().
    bool isDovuMixerInstalled();
    void invalidateCache();

    // The mixer app's fresh record when it is installed and publishes one; otherwise the
    // system's streams when the fallback is allowed. Never fails.
    std::vector<NotchActiveAudioApp> fetchActiveAudioApps(dovu::DovuDate now, std::optional<bool> assumeMixerInstalled,
                                                          bool allowSystemFallback);
    // An entry of the last scan has its streams muted or unmuted directly; an entry of the
    // mixer goes to the mixer app (false without it). The bulk commands follow where the last
    // list came from.
    bool toggleMute(const NotchActiveAudioApp& app);
    bool muteAllActive();
    bool unmuteAll();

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

    // A stream of the sound server: its index is not given to another stream while the server
    // runs, and the process it names stays the same, so the owner found for it holds as long.
    struct StreamKey {
        std::uint32_t index;
        int processId;

        auto operator<=>(const StreamKey&) const = default;
    };

    // Running applications by lower-cased bundle identifier, the first listed of each.
    using ApplicationsByBundle = std::map<std::string, platform::RunningApplication>;

    // `runningByBundle` is listed on first need and kept for the other streams of the scan.
    std::optional<Owner> resolveParentDesktopApp(const platform::AudioStream& stream,
                                                 std::optional<ApplicationsByBundle>& runningByBundle) const;
    ApplicationsByBundle runningApplicationsByBundle() const;
    int topmostProcessOfSameProgram(int pid) const;
    bool isScanned(const NotchActiveAudioApp& app);
    bool sendToMixer(dovu::DovuSuiteCommandKind kind, std::optional<std::string> targetName,
                     std::optional<std::string> payload);
    // Mutes or unmutes the scanned apps that `wanted` picks; true when any stream changed.
    bool setSystemMutedWhere(bool muted, const std::function<bool(const NotchActiveAudioApp&)>& wanted);

    // Where the last list came from: the bulk mute commands follow it.
    enum class ListSource { none, mixer, system };
    ListSource lastSource();

    const dovu::DovuSuiteTelemetryBus& m_telemetryBus;
    dovu::DovuSuiteCommandBus& m_commandBus;
    platform::Workspace& m_workspace;
    platform::AudioProcesses& m_audio;
    const platform::ProcessTable& m_processes;

    std::mutex m_mutex;
    std::optional<bool> m_cachedMixerInstalled;                       // Guarded by m_mutex.
    std::map<std::string, std::vector<std::uint32_t>> m_streamsByApp; // Guarded by m_mutex.
    ListSource m_lastSource = ListSource::none;                       // Guarded by m_mutex.
    // The owners found for the streams of the last scan.
    std::map<StreamKey, Owner> m_ownersByStream; // Guarded by m_mutex.
};

} // namespace notch
