#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dovu {

// How the command bus delivers a kind: headless kinds may run the sibling's command-line tool
// and never start the app; the other two need the app, and only openUI brings it forward.
enum class DovuSuiteCommandExecutionStyle : std::uint8_t { headlessFeature, overlayOrMiniUI, openUI };

std::string_view rawValue(DovuSuiteCommandExecutionStyle style);

// What a cross-app command asks its target to do. Each case name begins with the lower-camel
// name of its target app ("ram" for DovuRAM); senders still name the target explicitly. The
// raw value is the case name, which is also the JSON form.
class DovuSuiteCommandKind {
public:
    enum Value : std::uint8_t {
        ramSmartOffload,
        ramBalancedOffload,
        ramThawAll,
        ramFreezePID,
        ramOpenDiskLab,
        ramOpenAppFreezer,
        ramToggleHUD,
        killAllFrozen,
        killOpenCrosshair,
        killToggleQuickHUD,
        killProcessTree,
        killInspectPID,
        killOpenAnalytics24h,
        killOpenStartup,
        killOpenPorts,
        pulseToggleHUD,
        pulseOpenMemoryDisk,
        pulseOpenThermalsPower,
        pulseStartThermalBenchmark,
        voltToggleTopUp,
        voiceToggleDictation,
        torNewIdentity,
        torToggleConnection,
        proxyToggleCapture,
        notchToggleExpanded,
        manImportRequest,
        playOpenMediaURL,
        beamOpenSFTPHost,
        dnsToggleShield,
        dnsSwitchProfile,
        flowRunWorkflow,
        findQuickSearch,
        readSaveURL,
        waveOpenAudioFile,
        canvasNewBoard,
        musicTogglePlayPause,
        musicNextTrack,
        musicPreviousTrack,
        musicSetVolume,
        linkConnectDevice,
        mixerToggleAppMute,
        mixerMuteAllActive,
        mixerUnmuteAll,
        mindAskPrompt,
        mindIndexFolder,
        mindToggleQuickBar,
        mailCompose,
        mailSyncNow,
        mailOpenUnread,
        dbOpenConnection,
        dbRunQuery,
        dbOpenSQLiteFile,
        serveStartAll,
        serveStopAll,
        serveOpenSite,
        serveParkFolder,
        serveToggleTLS,
        passLockVault,
        passUnlockVault,
        passQuickSearch,
        passCopyTOTP,
        passInjectEnv,
        containerRefresh,
        containerStartAll,
        containerStopAll,
        containerOpenLogs,
        containerPruneDangling,
        gitOpenRepo,
        gitRefresh,
        gitOpenWorktrees,
        gitGenerateAICommit,
        diskRefreshDrives,
        diskEjectAllExternal,
        diskInspectLocks,
        diskOpenFlasher,
        diskOpenBenchmark,
        sheetOpenFile,
        sheetRunSQL,
        sheetOpenDemo,
        wallToggleLockdown,
        wallSetMode,
        wallSwitchProfile,
        wallBlockProcess,
        wallOpenAudit,
        wallSimulateAlert,
        vmRefresh,
        vmStartMachine,
        vmStopMachine,
        vmCreateSnapshot,
        vmLaunchBurner,
        photoOpenImage,
        photoQuickUpscale,
        photoRemoveBackground,
        photoOpenBatch,
        phoneScanDevices,
        phoneStartBackup,
        phoneExportMessages,
        phoneOpenFiles,
        rescueScanSnapshots,
        rescueStartCarve,
        rescueOpenRepair,
        rescueOpenDiskImage,
        vpnConnect,
        vpnDisconnect,
        vpnToggle,
        vpnSwitchTopology,
        vpnNewTorIdentity,
        vpnToggleKillSwitch,
        vpnImportURI,
        finderOpenPath,
        finderRevealPath,
        finderOpenDualPane,
        finderOpenDiff,
        finderOpenBatchRename,
        finderToggleShelf,
        backupRunAll,
        backupRunPlan,
        backupOpenTimeTravel,
        backupOpenVerify,
        backupBindVolume,
        focusStartTaskSession,
        focusOpenMiniHUD,
        focusTogglePause,
        focusStopSession,
        focusAddFiveMinutes,
        focusCompleteSession,
        focusToggleHUD,
        focusToggleShield,
        focusToggleAmbient,
        focusUndockFromTask,
        focusSyncProjectRules,
        taskOpenQuickCapture,
        taskOpenMiniCompanion,
        taskDockFocusHUD,
        taskSelectTask,
        taskCompleteTask,
        taskRefreshFromFocus,
        taskOpenToday,
        uninstallScanApp,
        uninstallScanOrphans,
        uninstallInspectApp,
        uninstallOpenOrphans,
        uninstallOpenPackages,
        barToggleHidden,
        barToggleOverflow,
        barOpenQuickSearch,
        barSwitchProfile,
        barScanNow,
        barPrivacyAudit,
        barOpenStudio,
        deviceCheckScanMac,
        deviceCheckScanMobile,
        deviceCheckExportPDF,
        deviceCheckVerifyReport,
        deviceCheckDoctor,
        deviceCheckOpenLab,
        deviceCheckOpenStudio,
    };
    static constexpr std::size_t count = 157;

    constexpr DovuSuiteCommandKind(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    std::string_view rawValue() const;
    DovuSuiteCommandExecutionStyle executionStyle() const;
    bool isHeadlessFeature() const { return executionStyle() == DovuSuiteCommandExecutionStyle::headlessFeature; }

    // Exactly one raw value, compared case-sensitively.
    static std::optional<DovuSuiteCommandKind> fromRawValue(std::string_view rawValue);
    // Every kind in declaration order.
    static const std::array<DovuSuiteCommandKind, count>& allCases();

private:
    Value m_value;
};

} // namespace dovu

namespace nlohmann {

// A bare JSON string holding the raw value; any other value fails to decode.
template <>
struct adl_serializer<dovu::DovuSuiteCommandKind> {
    static void to_json(json& value, const dovu::DovuSuiteCommandKind& kind);
    static dovu::DovuSuiteCommandKind from_json(const json& value);
};

} // namespace nlohmann
