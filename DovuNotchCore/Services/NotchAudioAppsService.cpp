#include "DovuNotchCore/Services/NotchAudioAppsService.hpp"

#include "DovuNotchCore/Services/LocalizedOrder.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"

#include <algorithm>
#include <set>

namespace notch {

namespace {

// A process and at most five of its ancestors are looked at for the owning application.
constexpr int climbLimit = 6;

// System sounds and speech are no user's application playing.
bool isSystemSound(const platform::AudioStream& stream) {
    return stream.mediaRole == "event" || stream.mediaRole == "a11y";
}

std::string pidIdentity(int pid) {
    return "pid-" + std::to_string(pid);
}

} // namespace

NotchAudioAppsService::NotchAudioAppsService(const dovu::DovuSuiteTelemetryBus& telemetryBus,
                                             dovu::DovuSuiteCommandBus& commandBus, platform::Workspace& workspace,
                                             platform::AudioProcesses& audio, const platform::ProcessTable& processes)
    : m_telemetryBus(telemetryBus), m_commandBus(commandBus), m_workspace(workspace), m_audio(audio),
      m_processes(processes) {}

bool NotchAudioAppsService::isDovuMixerInstalled() {
    {
        std::lock_guard lock(m_mutex);
        if (m_cachedMixerInstalled) {
            return *m_cachedMixerInstalled;
        }
    }
    const bool installed = dovu::DovuSuiteApp(dovu::DovuSuiteApp::dovuMixer).isInstalled(m_workspace);
    std::lock_guard lock(m_mutex);
    m_cachedMixerInstalled = installed;
    return installed;
}

void NotchAudioAppsService::invalidateCache() {
    std::lock_guard lock(m_mutex);
    m_cachedMixerInstalled.reset();
}

std::vector<NotchActiveAudioApp> NotchAudioAppsService::fetchActiveAudioApps(dovu::DovuDate now,
                                                                             std::optional<bool> assumeMixerInstalled,
                                                                             bool allowSystemFallback) {
    const bool installed = assumeMixerInstalled ? *assumeMixerInstalled : isDovuMixerInstalled();
    ListSource source = ListSource::none;
    std::vector<NotchActiveAudioApp> apps;
    if (const auto status = installed ? m_telemetryBus.readMixerStatus(now, mixerMaxAgeSeconds) : std::nullopt) {
        apps = extractActiveApps(*status);
        source = ListSource::mixer;
    } else if (allowSystemFallback) {
        // The sound server mutes each stream itself, so its streams are listed with or without
        // the mixer app.
        apps = detectPlayingAppsViaSystem();
        source = ListSource::system;
    }
    std::lock_guard lock(m_mutex);
    m_lastSource = source;
    return apps;
}

bool NotchAudioAppsService::toggleMute(const NotchActiveAudioApp& app) {
    // The view hands in its optimistic copy, which is marked as the mixer's: an entry of the
    // last scan is the sound server's whatever its mark says.
    if (isScanned(app)) {
        return setSystemMuted(app, !app.isMuted);
    }
    if (!app.isManagedByMixer || !isDovuMixerInstalled()) {
        return false;
    }
    return sendToMixer(dovu::DovuSuiteCommandKind::mixerToggleAppMute, app.appName, app.id);
}

bool NotchAudioAppsService::muteAllActive() {
    if (lastSource() == ListSource::system) {
        return setSystemMutedWhere(true, [](const NotchActiveAudioApp& app) { return !app.isMuted; });
    }
    if (!isDovuMixerInstalled()) {
        return false;
    }
    return sendToMixer(dovu::DovuSuiteCommandKind::mixerMuteAllActive, std::nullopt, std::nullopt);
}

bool NotchAudioAppsService::unmuteAll() {
    if (lastSource() == ListSource::system) {
        return setSystemMutedWhere(false, [](const NotchActiveAudioApp& app) { return app.isMuted; });
    }
    if (!isDovuMixerInstalled()) {
        return false;
    }
    return sendToMixer(dovu::DovuSuiteCommandKind::mixerUnmuteAll, std::nullopt, std::nullopt);
}

bool NotchAudioAppsService::isScanned(const NotchActiveAudioApp& app) {
    std::lock_guard lock(m_mutex);
    return m_lastSource == ListSource::system && m_streamsByApp.contains(app.id);
}

NotchAudioAppsService::ListSource NotchAudioAppsService::lastSource() {
    std::lock_guard lock(m_mutex);
    return m_lastSource;
}

bool NotchAudioAppsService::sendToMixer(dovu::DovuSuiteCommandKind kind, std::optional<std::string> targetName,
                                        std::optional<std::string> payload) {
    // Headless commands: delivered only while the mixer runs; none may start it.
    dovu::DovuSuiteCommandOptions options;
    options.targetName = std::move(targetName);
    options.payload = std::move(payload);
    return m_commandBus.send(kind, dovu::DovuSuiteApp::dovuNotch, dovu::DovuSuiteApp::dovuMixer, options);
}

bool NotchAudioAppsService::setSystemMutedWhere(bool muted,
                                                const std::function<bool(const NotchActiveAudioApp&)>& wanted) {
    // A fresh scan: the streams' mute state may have changed since the list was shown (a
    // single toggle a moment ago, another mixer).
    const auto scanned = detectPlayingAppsViaSystem();
    std::vector<NotchActiveAudioApp> targets;
    std::copy_if(scanned.begin(), scanned.end(), std::back_inserter(targets), wanted);
    bool changed = false;
    for (const auto& app : targets) {
        changed = setSystemMuted(app, muted) || changed;
    }
    return changed;
}

std::vector<NotchActiveAudioApp> NotchAudioAppsService::extractActiveApps(const dovu::DovuMixerLiveStatus& status) {
    std::vector<NotchActiveAudioApp> apps;
    for (const auto& channel : status.channels) {
        if (!channel.isPlayingAudio && !channel.isMuted) {
            continue;
        }
        apps.push_back(NotchActiveAudioApp{channel.id, channel.bundleID, channel.appName, channel.isPlayingAudio,
                                           channel.isMuted, std::clamp(channel.volume, 0.0, 1.0), true});
    }
    std::stable_sort(apps.begin(), apps.end(), [](const NotchActiveAudioApp& left, const NotchActiveAudioApp& right) {
        if (left.isPlayingAudio != right.isPlayingAudio) {
            return left.isPlayingAudio;
        }
        if (left.isMuted != right.isMuted) {
            return left.isMuted;
        }
        return localizedCaseInsensitiveLess(left.appName, right.appName);
    });
    return apps;
}

std::vector<NotchActiveAudioApp> NotchAudioAppsService::detectPlayingAppsViaSystem() {
    auto streams = m_audio.streams();
    const int ownPID = m_processes.currentProcessId();
    if (streams) {
        std::erase_if(*streams, [ownPID](const platform::AudioStream& stream) {
            return !stream.isPlaying || stream.processId < 1 || stream.processId == ownPID || isSystemSound(stream);
        });
    }
    // While nothing plays, the running programs are not scanned.
    if (!streams || streams->empty()) {
        std::lock_guard lock(m_mutex);
        m_streamsByApp.clear();
        m_ownersByStream.clear();
        return {};
    }
    // While a track plays the listing is refreshed every few seconds: a stream seen before keeps
    // its owner, and only new streams have their processes looked up.
    std::map<StreamKey, Owner> knownOwners;
    {
        std::lock_guard lock(m_mutex);
        knownOwners = std::move(m_ownersByStream);
    }
    std::map<StreamKey, Owner> owners;
    std::optional<ApplicationsByBundle> runningByBundle;
    std::vector<NotchActiveAudioApp> apps;
    std::map<std::string, std::vector<std::uint32_t>> streamsByApp;
    for (const auto& stream : *streams) {
        const StreamKey key{stream.index, stream.processId};
        std::optional<Owner> owner;
        if (const auto known = knownOwners.find(key); known != knownOwners.end()) {
            owner = known->second;
        } else {
            owner = resolveParentDesktopApp(stream, runningByBundle);
        }
        if (!owner) {
            continue;
        }
        owners.emplace(key, *owner);
        auto& indexes = streamsByApp[owner->id];
        indexes.push_back(stream.index);
        const auto existing =
            std::find_if(apps.begin(), apps.end(), [&](const NotchActiveAudioApp& app) { return app.id == owner->id; });
        if (existing != apps.end()) {
            // One entry per application: muted only while every stream of it is.
            existing->isMuted = existing->isMuted && stream.isMuted;
            continue;
        }
        apps.push_back(NotchActiveAudioApp{owner->id, owner->bundleID, owner->appName, true, stream.isMuted,
                                           stream.volume, false, stream.iconName});
    }
    std::stable_sort(apps.begin(), apps.end(), [](const NotchActiveAudioApp& left, const NotchActiveAudioApp& right) {
        return localizedCaseInsensitiveLess(left.appName, right.appName);
    });
    std::lock_guard lock(m_mutex);
    m_streamsByApp = std::move(streamsByApp);
    m_ownersByStream = std::move(owners);
    return apps;
}

bool NotchAudioAppsService::setSystemMuted(const NotchActiveAudioApp& app, bool muted) {
    std::vector<std::uint32_t> indexes;
    {
        std::lock_guard lock(m_mutex);
        if (const auto found = m_streamsByApp.find(app.id); found != m_streamsByApp.end()) {
            indexes = found->second;
        }
    }
    bool changed = false;
    for (const auto index : indexes) {
        changed = m_audio.setMuted(index, muted).hasValue() || changed;
    }
    return changed;
}

NotchAudioAppsService::ApplicationsByBundle NotchAudioAppsService::runningApplicationsByBundle() const {
    ApplicationsByBundle byBundle;
    for (const auto& application : m_workspace.runningApplications()) {
        if (application.bundleIdentifier && !application.bundleIdentifier->empty()) {
            byBundle.emplace(dovu::lowercasedAscii(*application.bundleIdentifier), application);
        }
    }
    return byBundle;
}

std::optional<NotchAudioAppsService::Owner>
NotchAudioAppsService::resolveParentDesktopApp(const platform::AudioStream& stream,
                                               std::optional<ApplicationsByBundle>& runningByBundle) const {
    // An application bundle among the process and its ancestors owns the sound. Each is looked
    // up alone: listing every running program on each refresh while a track plays costs more.
    int current = stream.processId;
    for (int looked = 0; looked < climbLimit && current > 1; ++looked) {
        if (const auto found = m_workspace.runningApplication(current)) {
            const auto bundle = found->bundleIdentifier.value_or("");
            const auto name = found->localizedName.value_or(bundle.empty() ? "PID " + std::to_string(current) : bundle);
            return Owner{bundle.empty() ? pidIdentity(current) : bundle, bundle, name};
        }
        const auto record = m_processes.process(current);
        if (!record || record->parentPid == current) {
            break;
        }
        current = record->parentPid;
    }

    // A helper identifier of a running bundle ("com.ruvazevu.orvoplay.helper").
    const auto rawBundle = stream.applicationId;
    // Only a stream naming itself with a dotted identifier needs every running program listed.
    const auto lowered = dovu::lowercasedAscii(rawBundle);
    if (lowered.find('.', 1) != std::string::npos) {
        if (!runningByBundle) {
            runningByBundle = runningApplicationsByBundle();
        }
        for (const auto& [key, application] : *runningByBundle) {
            if (lowered.starts_with(key + ".")) {
                const auto bundle = application.bundleIdentifier.value_or(key);
                return Owner{bundle, bundle, application.localizedName.value_or(bundle)};
            }
        }
    }

    // Any other program that plays sound names itself to the sound server; its helper
    // processes share its executable and count as one application.
    std::string name = stream.applicationName;
    if (name.empty()) {
        if (const auto record = m_processes.process(stream.processId)) {
            name = record->name;
        }
    }
    if (name.empty()) {
        return std::nullopt;
    }
    const int owner = topmostProcessOfSameProgram(stream.processId);
    return Owner{rawBundle.empty() ? pidIdentity(owner) : rawBundle, rawBundle, name};
}

int NotchAudioAppsService::topmostProcessOfSameProgram(int pid) const {
    const auto start = m_processes.process(pid);
    if (!start || start->executable.empty()) {
        return pid;
    }
    int owner = pid;
    auto current = start;
    for (int looked = 1; looked < climbLimit && current && current->parentPid > 1; ++looked) {
        const auto parent = m_processes.process(current->parentPid);
        if (!parent || parent->executable != start->executable) {
            break;
        }
        owner = parent->pid;
        current = parent;
    }
    return owner;
}

} // namespace notch
