#pragma once

#include "Platform/Core/Bundle/InfoPlist.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dovu {

// Every app of the suite that has an emblem. The order is fixed: the emblem drawings are
// dispatched by ordinal ranges.
enum class DovuAppIdentity {
    dovuDesk,
    fennickPro,
    vantrel,
    corvelle,
    brixlo,
    pockard,
    dovuLaunch,
    dovuClip,
    dovuPad,
    dovuNotePlus,
    dovuFind,
    dovuFlow,
    dovuStage,
    dovuTab,
    dovuPop,
    dovuNotch,
    dovuFocus,
    dovuTask,
    dovuWake,
    dovuTweak,
    dovuTools,
    dovuUpdate,
    dovuZip,
    rezuZove,
    dovuMail,
    dovuSheet,
    dovuFinder,
    dovuOmni,
    dovuUDF,
    dovuTIF,
    dovuClone,
    dovuOffice,
    dovuLabel,
    dovuFeed,
    dovuBar,
    dovuView,
    dovuShot,
    dovuCam,
    dovuStudio,
    dovuCut,
    dovuPlay,
    dovuConvert,
    dovuPDF,
    dovuRead,
    dovuMixer,
    dovuMusic,
    dovuVoice,
    dovuWave,
    dovuCanvas,
    dovuPhoto,
    dovuGameStudio,
    dovuTV,
    dovuClean,
    dovuRAM,
    dovuPulse,
    dovuKill,
    dovuVolt,
    dovuDisplay,
    dovuInput,
    kestrabel,
    dovuRemote,
    dovuLink,
    dovuBeam,
    dovuNet,
    dovuDNS,
    dovuProxy,
    dovuTor,
    dovuDownloader,
    dovuTorrent,
    dovuMan,
    dovuTerm,
    dovuDB,
    dovuServe,
    dovuPass,
    dovuContainer,
    dovuDisk,
    dovuGit,
    dovuWall,
    dovuVM,
    dovuPhone,
    dovuRescue,
    dovuSMART,
    dovuVPN,
    dovuBackup,
    dovuShield,
    dovuUninstall,
    dovuTweakAndroid,
    dovuTweakTV,
    dovuTweakWin,
    dovuWine,
    dovuDeviceCheck
};

struct DovuAppIdentities {
    static constexpr std::size_t count = 91;

    // The agent-browser app is known under this second name; it is not an identity of its own.
    static constexpr DovuAppIdentity browser = DovuAppIdentity::kestrabel;

    static const std::array<DovuAppIdentity, count>& all();
    static int ordinal(DovuAppIdentity identity) { return static_cast<int>(identity); }

    // The case name in lower case, with "orvo" for a leading "dovu".
    static std::string_view rawValue(DovuAppIdentity identity);
    // Exact, case-sensitive match of a raw value.
    static std::optional<DovuAppIdentity> fromRawValue(std::string_view rawValue);

    // Tolerant lookup of a bundle identifier, display name or process name: only the last
    // dot-separated piece counts, lower-cased, with everything but letters, marks and numbers
    // dropped, a leading "dovu" read as "orvo", then a few aliases before the raw
    // values.
    static std::optional<DovuAppIdentity> resolve(std::string_view name);

    // The running program: its bundle identifier, display name, bundle name, then process
    // name, the first that resolves. Read anew at each call.
    static std::optional<DovuAppIdentity> current();
    static std::optional<DovuAppIdentity> current(const platform::InfoPlist& bundleInfo, std::string_view processName);
};

} // namespace dovu

// An identity codes as its raw value; any other text fails to decode.
template <>
struct nlohmann::adl_serializer<dovu::DovuAppIdentity> {
    static void to_json(nlohmann::json& json, dovu::DovuAppIdentity identity);
    static dovu::DovuAppIdentity from_json(const nlohmann::json& json);
};
