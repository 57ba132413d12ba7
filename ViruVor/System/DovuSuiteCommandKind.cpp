#include "ViruVor/System/DovuSuiteCommandKind.hpp"

#include <utility>

namespace dovu {
namespace {

struct KindEntry {
    std::string_view rawValue;
    DovuSuiteCommandExecutionStyle style;
};

constexpr auto H = DovuSuiteCommandExecutionStyle::headlessFeature;
constexpr auto O = DovuSuiteCommandExecutionStyle::overlayOrMiniUI;
constexpr auto U = DovuSuiteCommandExecutionStyle::openUI;

// Declaration order; the index is the kind's Value.
constexpr std::array<KindEntry, DovuSuiteCommandKind::count> entries{{
    {"ramSmartOffload", H},
    {"ramBalancedOffload", H},
    {"ramThawAll", H},
    {"ramFreezePID", H},
    {"ramOpenDiskLab", U},
    {"ramOpenAppFreezer", U},
    {"ramToggleHUD", O},
    {"killAllFrozen", H},
    {"killOpenCrosshair", O},
    {"killToggleQuickHUD", O},
    {"killProcessTree", H},
    {"killInspectPID", U},
    {"killOpenAnalytics24h", U},
    {"killOpenStartup", U},
    {"killOpenPorts", U},
    {"pulseToggleHUD", O},
    {"pulseOpenMemoryDisk", U},
    {"pulseOpenThermalsPower", U},
    {"pulseStartThermalBenchmark", U},
    {"voltToggleTopUp", H},
    {"voiceToggleDictation", O},
    {"torNewIdentity", H},
    {"torToggleConnection", H},
    {"proxyToggleCapture", H},
    {"notchToggleExpanded", O},
    {"manImportRequest", U},
    {"playOpenMediaURL", U},
    {"beamOpenSFTPHost", U},
    {"dnsToggleShield", H},
    {"dnsSwitchProfile", H},
    {"flowRunWorkflow", H},
    {"findQuickSearch", H},
    {"readSaveURL", H},
    {"waveOpenAudioFile", U},
    {"canvasNewBoard", U},
    {"musicTogglePlayPause", H},
    {"musicNextTrack", H},
    {"musicPreviousTrack", H},
    {"musicSetVolume", H},
    {"linkConnectDevice", U},
    {"mixerToggleAppMute", H},
    {"mixerMuteAllActive", H},
    {"mixerUnmuteAll", H},
    {"mindAskPrompt", H},
    {"mindIndexFolder", H},
    {"mindToggleQuickBar", O},
    {"mailCompose", U},
    {"mailSyncNow", H},
    {"mailOpenUnread", U},
    {"dbOpenConnection", U},
    {"dbRunQuery", H},
    {"dbOpenSQLiteFile", U},
    {"serveStartAll", H},
    {"serveStopAll", H},
    {"serveOpenSite", U},
    {"serveParkFolder", H},
    {"serveToggleTLS", H},
    {"passLockVault", H},
    {"passUnlockVault", U},
    {"passQuickSearch", U},
    {"passCopyTOTP", H},
    {"passInjectEnv", H},
    {"containerRefresh", H},
    {"containerStartAll", H},
    {"containerStopAll", H},
    {"containerOpenLogs", U},
    {"containerPruneDangling", H},
    {"gitOpenRepo", U},
    {"gitRefresh", H},
    {"gitOpenWorktrees", U},
    {"gitGenerateAICommit", H},
    {"diskRefreshDrives", H},
    {"diskEjectAllExternal", H},
    {"diskInspectLocks", U},
    {"diskOpenFlasher", U},
    {"diskOpenBenchmark", U},
    {"sheetOpenFile", U},
    {"sheetRunSQL", H},
    {"sheetOpenDemo", U},
    {"wallToggleLockdown", H},
    {"wallSetMode", H},
    {"wallSwitchProfile", H},
    {"wallBlockProcess", H},
    {"wallOpenAudit", U},
    {"wallSimulateAlert", U},
    {"vmRefresh", H},
    {"vmStartMachine", H},
    {"vmStopMachine", H},
    {"vmCreateSnapshot", H},
    {"vmLaunchBurner", U},
    {"photoOpenImage", U},
    {"photoQuickUpscale", H},
    {"photoRemoveBackground", H},
    {"photoOpenBatch", U},
    {"phoneScanDevices", H},
    {"phoneStartBackup", H},
    {"phoneExportMessages", H},
    {"phoneOpenFiles", U},
    {"rescueScanSnapshots", H},
    {"rescueStartCarve", U},
    {"rescueOpenRepair", U},
    {"rescueOpenDiskImage", U},
    {"vpnConnect", H},
    {"vpnDisconnect", H},
    {"vpnToggle", H},
    {"vpnSwitchTopology", H},
    {"vpnNewTorIdentity", H},
    {"vpnToggleKillSwitch", H},
    {"vpnImportURI", H},
    {"finderOpenPath", U},
    {"finderRevealPath", U},
    {"finderOpenDualPane", U},
    {"finderOpenDiff", U},
    {"finderOpenBatchRename", U},
    {"finderToggleShelf", O},
    {"backupRunAll", H},
    {"backupRunPlan", H},
    {"backupOpenTimeTravel", U},
    {"backupOpenVerify", U},
    {"backupBindVolume", U},
    {"focusStartTaskSession", O},
    {"focusOpenMiniHUD", O},
    {"focusTogglePause", H},
    {"focusStopSession", H},
    {"focusAddFiveMinutes", H},
    {"focusCompleteSession", H},
    {"focusToggleHUD", O},
    {"focusToggleShield", H},
    {"focusToggleAmbient", H},
    {"focusUndockFromTask", H},
    {"focusSyncProjectRules", H},
    {"taskOpenQuickCapture", U},
    {"taskOpenMiniCompanion", O},
    {"taskDockFocusHUD", O},
    {"taskSelectTask", U},
    {"taskCompleteTask", H},
    {"taskRefreshFromFocus", H},
    {"taskOpenToday", U},
    {"uninstallScanApp", H},
    {"uninstallScanOrphans", H},
    {"uninstallInspectApp", U},
    {"uninstallOpenOrphans", U},
    {"uninstallOpenPackages", U},
    {"barToggleHidden", O},
    {"barToggleOverflow", O},
    {"barOpenQuickSearch", O},
    {"barSwitchProfile", H},
    {"barScanNow", H},
    {"barPrivacyAudit", H},
    {"barOpenStudio", U},
    {"deviceCheckScanMac", H},
    {"deviceCheckScanMobile", H},
    {"deviceCheckExportPDF", H},
    {"deviceCheckVerifyReport", H},
    {"deviceCheckDoctor", H},
    {"deviceCheckOpenLab", U},
    {"deviceCheckOpenStudio", U},
}};

} // namespace

std::string_view rawValue(DovuSuiteCommandExecutionStyle style) {
    switch (style) {
    case DovuSuiteCommandExecutionStyle::headlessFeature:
        return "headlessFeature";
    case DovuSuiteCommandExecutionStyle::overlayOrMiniUI:
        return "overlayOrMiniUI";
    case DovuSuiteCommandExecutionStyle::openUI:
        return "openUI";
    }
    return "headlessFeature";
}

std::string_view DovuSuiteCommandKind::rawValue() const {
    return entries[m_value].rawValue;
}

DovuSuiteCommandExecutionStyle DovuSuiteCommandKind::executionStyle() const {
    return entries[m_value].style;
}

std::optional<DovuSuiteCommandKind> DovuSuiteCommandKind::fromRawValue(std::string_view rawValue) {
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].rawValue == rawValue) {
            return DovuSuiteCommandKind(static_cast<Value>(index));
        }
    }
    return std::nullopt;
}

const std::array<DovuSuiteCommandKind, DovuSuiteCommandKind::count>& DovuSuiteCommandKind::allCases() {
    static const auto cases = []<std::size_t... index>(std::index_sequence<index...>) {
        return std::array<DovuSuiteCommandKind, count>{DovuSuiteCommandKind(static_cast<Value>(index))...};
    }
    (std::make_index_sequence<count>{});
    return cases;
}

} // namespace dovu

namespace nlohmann {

void adl_serializer<dovu::DovuSuiteCommandKind>::to_json(json& value, const dovu::DovuSuiteCommandKind& kind) {
    value = std::string(kind.rawValue());
}

dovu::DovuSuiteCommandKind adl_serializer<dovu::DovuSuiteCommandKind>::from_json(const json& value) {
    if (!value.is_string()) {
        throw json::type_error::create(302, "a command kind is a string", &value);
    }
    auto kind = dovu::DovuSuiteCommandKind::fromRawValue(value.get_ref<const std::string&>());
    if (!kind) {
        throw json::other_error::create(501, "unknown command kind \"" + value.get<std::string>() + "\"", &value);
    }
    return *kind;
}

} // namespace nlohmann
