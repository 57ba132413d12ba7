#include "ViruVor/Design/Emblems/DovuAppIdentity.hpp"

#include "Platform/Core/Bundle/MainBundle.hpp"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace dovu {
namespace {

struct RawValueEntry {
    DovuAppIdentity identity;
    std::string_view rawValue;
};

constexpr RawValueEntry rawValues[] = {
    {DovuAppIdentity::dovuDesk, "orvodesk"},
    {DovuAppIdentity::fennickPro, "fennickpro"},
    {DovuAppIdentity::vantrel, "vantrel"},
    {DovuAppIdentity::corvelle, "corvelle"},
    {DovuAppIdentity::brixlo, "brixlo"},
    {DovuAppIdentity::pockard, "pockard"},
    {DovuAppIdentity::dovuLaunch, "orvolaunch"},
    {DovuAppIdentity::dovuClip, "orvoclip"},
    {DovuAppIdentity::dovuPad, "orvopad"},
    {DovuAppIdentity::dovuNotePlus, "orvonoteplus"},
    {DovuAppIdentity::dovuFind, "orvofind"},
    {DovuAppIdentity::dovuFlow, "orvoflow"},
    {DovuAppIdentity::dovuStage, "orvostage"},
    {DovuAppIdentity::dovuTab, "orvotab"},
    {DovuAppIdentity::dovuPop, "orvopop"},
    {DovuAppIdentity::dovuNotch, "orvonotch"},
    {DovuAppIdentity::dovuFocus, "orvofocus"},
    {DovuAppIdentity::dovuTask, "orvotask"},
    {DovuAppIdentity::dovuWake, "orvowake"},
    {DovuAppIdentity::dovuTweak, "orvotweak"},
    {DovuAppIdentity::dovuTools, "orvotools"},
    {DovuAppIdentity::dovuUpdate, "orvoupdate"},
    {DovuAppIdentity::dovuZip, "orvozip"},
    {DovuAppIdentity::rezuZove, "rezuzove"},
    {DovuAppIdentity::dovuMail, "orvomail"},
    {DovuAppIdentity::dovuSheet, "orvosheet"},
    {DovuAppIdentity::dovuFinder, "orvofinder"},
    {DovuAppIdentity::dovuOmni, "orvoomni"},
    {DovuAppIdentity::dovuUDF, "orvoudf"},
    {DovuAppIdentity::dovuTIF, "orvotif"},
    {DovuAppIdentity::dovuClone, "orvoclone"},
    {DovuAppIdentity::dovuOffice, "orvooffice"},
    {DovuAppIdentity::dovuLabel, "orvolabel"},
    {DovuAppIdentity::dovuFeed, "orvofeed"},
    {DovuAppIdentity::dovuBar, "orvobar"},
    {DovuAppIdentity::dovuView, "orvoview"},
    {DovuAppIdentity::dovuShot, "orvoshot"},
    {DovuAppIdentity::dovuCam, "orvocam"},
    {DovuAppIdentity::dovuStudio, "orvostudio"},
    {DovuAppIdentity::dovuCut, "orvocut"},
    {DovuAppIdentity::dovuPlay, "orvoplay"},
    {DovuAppIdentity::dovuConvert, "orvoconvert"},
    {DovuAppIdentity::dovuPDF, "orvopdf"},
    {DovuAppIdentity::dovuRead, "orvoread"},
    {DovuAppIdentity::dovuMixer, "orvomixer"},
    {DovuAppIdentity::dovuMusic, "orvomusic"},
    {DovuAppIdentity::dovuVoice, "orvovoice"},
    {DovuAppIdentity::dovuWave, "orvowave"},
    {DovuAppIdentity::dovuCanvas, "orvocanvas"},
    {DovuAppIdentity::dovuPhoto, "orvophoto"},
    {DovuAppIdentity::dovuGameStudio, "orvogamestudio"},
    {DovuAppIdentity::dovuTV, "orvotv"},
    {DovuAppIdentity::dovuClean, "orvoclean"},
    {DovuAppIdentity::dovuRAM, "orvoram"},
    {DovuAppIdentity::dovuPulse, "orvopulse"},
    {DovuAppIdentity::dovuKill, "orvokill"},
    {DovuAppIdentity::dovuVolt, "orvovolt"},
    {DovuAppIdentity::dovuDisplay, "orvodisplay"},
    {DovuAppIdentity::dovuInput, "orvoinput"},
    {DovuAppIdentity::kestrabel, "kestrabel"},
    {DovuAppIdentity::dovuRemote, "orvoremote"},
    {DovuAppIdentity::dovuLink, "orvolink"},
    {DovuAppIdentity::dovuBeam, "orvobeam"},
    {DovuAppIdentity::dovuNet, "orvonet"},
    {DovuAppIdentity::dovuDNS, "orvodns"},
    {DovuAppIdentity::dovuProxy, "orvoproxy"},
    {DovuAppIdentity::dovuTor, "orvotor"},
    {DovuAppIdentity::dovuDownloader, "orvodownloader"},
    {DovuAppIdentity::dovuTorrent, "orvotorrent"},
    {DovuAppIdentity::dovuMan, "orvoman"},
    {DovuAppIdentity::dovuTerm, "orvoterm"},
    {DovuAppIdentity::dovuDB, "orvodb"},
    {DovuAppIdentity::dovuServe, "orvoserve"},
    {DovuAppIdentity::dovuPass, "orvopass"},
    {DovuAppIdentity::dovuContainer, "orvocontainer"},
    {DovuAppIdentity::dovuDisk, "orvodisk"},
    {DovuAppIdentity::dovuGit, "orvogit"},
    {DovuAppIdentity::dovuWall, "orvowall"},
    {DovuAppIdentity::dovuVM, "orvovm"},
    {DovuAppIdentity::dovuPhone, "orvophone"},
    {DovuAppIdentity::dovuRescue, "orvorescue"},
    {DovuAppIdentity::dovuSMART, "orvosmart"},
    {DovuAppIdentity::dovuVPN, "orvovpn"},
    {DovuAppIdentity::dovuBackup, "orvobackup"},
    {DovuAppIdentity::dovuShield, "orvoshield"},
    {DovuAppIdentity::dovuUninstall, "orvouninstall"},
    {DovuAppIdentity::dovuTweakAndroid, "orvotweakandroid"},
    {DovuAppIdentity::dovuTweakTV, "orvotweaktv"},
    {DovuAppIdentity::dovuTweakWin, "orvotweakwin"},
    {DovuAppIdentity::dovuWine, "orvowine"},
    {DovuAppIdentity::dovuDeviceCheck, "orvodevicecheck"},
};
static_assert(std::size(rawValues) == DovuAppIdentities::count);

constexpr std::pair<std::string_view, DovuAppIdentity> aliases[] = {
    {"ruzezuvivor", DovuAppIdentity::kestrabel},    {"vantrelviewandclean", DovuAppIdentity::vantrel},
    {"vantrelviewclean", DovuAppIdentity::vantrel}, {"fennick", DovuAppIdentity::fennickPro},
    {"orvonote", DovuAppIdentity::dovuNotePlus},
};

std::string_view lastDottedPiece(std::string_view name) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto dot = std::min(name.find('.', start), name.size());
        if (dot > start) {
            last = name.substr(start, dot - start);
        }
        start = dot + 1;
    }
    return last.empty() ? name : last;
}

bool isLetterMarkOrNumber(UChar32 character) {
    constexpr auto categories = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
    return (U_GET_GC_MASK(character) & categories) != 0;
}

void appendUtf8(std::string& text, UChar32 character) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool failed = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, character, failed);
    if (!failed) {
        text.append(buffer, static_cast<std::size_t>(length));
    }
}

// Lower-cases and keeps letters, marks and numbers of any script; invalid bytes drop out.
std::string normalisedName(std::string_view text) {
    std::string result;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < length) {
        UChar32 character = 0;
        U8_NEXT(bytes, offset, length, character);
        if (character < 0) {
            continue;
        }
        const UChar32 lowered = u_tolower(character);
        if (isLetterMarkOrNumber(lowered)) {
            appendUtf8(result, lowered);
        }
    }
    return result;
}

} // namespace

const std::array<DovuAppIdentity, DovuAppIdentities::count>& DovuAppIdentities::all() {
    static const auto identities = [] {
        std::array<DovuAppIdentity, count> list{};
        for (std::size_t index = 0; index < count; ++index) {
            list[index] = static_cast<DovuAppIdentity>(index);
        }
        return list;
    }();
    return identities;
}

std::string_view DovuAppIdentities::rawValue(DovuAppIdentity identity) {
    return rawValues[static_cast<std::size_t>(identity)].rawValue;
}

std::optional<DovuAppIdentity> DovuAppIdentities::fromRawValue(std::string_view rawValue) {
    for (const auto& entry : rawValues) {
        if (entry.rawValue == rawValue) {
            return entry.identity;
        }
    }
    return std::nullopt;
}

std::optional<DovuAppIdentity> DovuAppIdentities::resolve(std::string_view name) {
    auto key = normalisedName(lastDottedPiece(name));
    // Display and process names spell the suite's prefix "Dovu"; raw values spell it "orvo".
    if (key.starts_with("dovu")) {
        key.replace(0, 4, "orvo");
    }
    for (const auto& [alias, identity] : aliases) {
        if (key == alias) {
            return identity;
        }
    }
    return fromRawValue(key);
}

std::optional<DovuAppIdentity> DovuAppIdentities::current(const platform::InfoPlist& bundleInfo,
                                                          std::string_view processName) {
    for (const auto* key : {"CFBundleIdentifier", "CFBundleDisplayName", "CFBundleName"}) {
        if (const auto value = bundleInfo.string(key)) {
            if (const auto identity = resolve(*value)) {
                return identity;
            }
        }
    }
    return resolve(processName);
}

std::optional<DovuAppIdentity> DovuAppIdentities::current() {
    return current(platform::MainBundle::info(), program_invocation_short_name);
}

} // namespace dovu

void nlohmann::adl_serializer<dovu::DovuAppIdentity>::to_json(nlohmann::json& json, dovu::DovuAppIdentity identity) {
    json = std::string(dovu::DovuAppIdentities::rawValue(identity));
}

dovu::DovuAppIdentity nlohmann::adl_serializer<dovu::DovuAppIdentity>::from_json(const nlohmann::json& json) {
    if (json.is_string()) {
        if (const auto identity = dovu::DovuAppIdentities::fromRawValue(json.get_ref<const std::string&>())) {
            return *identity;
        }
    }
    throw nlohmann::json::other_error::create(501, "not an app identity: " + json.dump(), &json);
}
