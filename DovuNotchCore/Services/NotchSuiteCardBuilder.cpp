#include "DovuNotchCore/Services/NotchSuiteCardBuilder.hpp"

#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"
#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace notch {
namespace {

using dovu::DovuLanguage;
using dovu::DovuSuiteApp;
using dovu::dovuText;
using Kind = dovu::DovuSuiteCommandKind;
using Tone = NotchSuiteCard::Tone;

constexpr std::string_view separator = " \u00B7 ";

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        text += index == 0 ? std::string_view() : between;
        text += parts[index];
    }
    return text;
}

double clampedUnit(double value) {
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

NotchSuiteQuickAction action(Kind kind, std::string labelEN, std::string labelTR, std::string symbol) {
    return {kind, std::move(labelEN), std::move(labelTR), std::move(symbol), false};
}

NotchSuiteCard card(DovuSuiteApp app, std::string titleEN, std::string titleTR, std::string primary,
                    std::optional<std::string> secondary, std::optional<double> progress, Tone tone,
                    std::int64_t priority, NotchSuiteQuickAction quickAction,
                    std::optional<std::string> symbol = std::nullopt) {
    return {std::nullopt,
            app,
            std::move(titleEN),
            std::move(titleTR),
            std::move(primary),
            std::move(secondary),
            progress,
            std::move(symbol),
            tone,
            priority,
            std::move(quickAction),
            false};
}

NotchSuiteQuickAction smartOffload() {
    return action(Kind::ramSmartOffload, "Smart Offload", "Akıllı Rahatlat", "bolt.circle.fill");
}

NotchSuiteQuickAction pulseHUD() {
    return action(Kind::pulseToggleHUD, "HUD", "HUD", "waveform.path.ecg");
}

std::string count(std::int64_t n) {
    return std::to_string(n);
}

} // namespace

std::string NotchSuiteCardBuilder::compactBytes(std::int64_t bytes) {
    const auto value = static_cast<double>(bytes);
    if (bytes < 0) {
        return dovu::DovuByteFormatter::format(bytes);
    }
    if (bytes >= 1'000'000'000'000) {
        return formatted("%.1f TB", value / 1e12);
    }
    if (bytes >= 1'000'000'000) {
        const double gigabytes = value / 1e9;
        return formatted(gigabytes >= 10 ? "%.0f GB" : "%.1f GB", gigabytes);
    }
    if (bytes < 1'000'000) {
        return dovu::DovuByteFormatter::format(bytes);
    }
    return formatted("%.0f MB", value / 1e6);
}

std::optional<NotchSuiteQuickAction> NotchSuiteCardBuilder::defaultQuickAction(const dovu::DovuLiveActivityTile& tile) {
    switch (tile.app) {
    case DovuSuiteApp::dovuKill:
        return action(Kind::killToggleQuickHUD, "HUD", "HUD", "xmark.octagon.fill");
    case DovuSuiteApp::dovuRAM:
        return action(Kind::ramSmartOffload, "Offload", "Rahatlat", "bolt.circle.fill");
    case DovuSuiteApp::dovuPulse:
        return pulseHUD();
    case DovuSuiteApp::dovuVolt:
        return action(Kind::voltToggleTopUp, "Top-Up", "Tam Doldur", "bolt.batteryblock.fill");
    case DovuSuiteApp::dovuVoice:
        return action(Kind::voiceToggleDictation, "Dictate", "Dikte", "waveform.and.mic");
    case DovuSuiteApp::dovuProxy:
        return action(Kind::proxyToggleCapture, "Capture", "Yakalama", "network.badge.shield.half.filled");
    case DovuSuiteApp::dovuTor:
        return action(Kind::torNewIdentity, "New ID", "Yeni Kimlik", "arrow.triangle.2.circlepath");
    case DovuSuiteApp::dovuMusic:
        // The music app shows "waveform" while a track plays.
        if (tile.tone == Tone::active && tile.symbolName == "waveform") {
            return action(Kind::musicTogglePlayPause, "Pause", "Duraklat", "pause.fill");
        }
        return action(Kind::musicTogglePlayPause, "Resume", "Devam Et", "play.fill");
    case DovuSuiteApp::dovuMixer:
        return action(Kind::mixerMuteAllActive, "Mute All", "Sesi Kes", "speaker.slash.fill");
    case DovuSuiteApp::dovuBar:
        return action(Kind::barToggleOverflow, "Overflow Bar", "Taşma Barı", "menubar.dock.rectangle");
    default:
        return std::nullopt;
    }
}

NotchSuiteCard NotchSuiteCardBuilder::buildTileCard(const dovu::DovuLiveActivityTile& tile) {
    return {std::string(tile.app.rawValue()),
            tile.app,
            tile.titleEN,
            tile.titleTR,
            tile.primaryMetric,
            tile.secondaryMetric,
            tile.progress,
            tile.symbolName,
            tile.tone,
            tile.priority,
            defaultQuickAction(tile),
            false};
}

NotchSuiteCard NotchSuiteCardBuilder::buildRAMCard(const dovu::DovuRAMLiveStatus& status, DovuLanguage language) {
    if (status.offloadProgress && status.offloadProgress->isRunning) {
        const auto& offload = *status.offloadProgress;
        const auto& detail =
            language == DovuLanguage::tr && !offload.detailTR.empty() ? offload.detailTR : offload.detailEN;
        return card(DovuSuiteApp::dovuRAM, offload.phaseTitleEN, offload.phaseTitleTR,
                    count(std::lround(offload.fractionCompleted * 100)) + "%",
                    detail.empty() ? std::nullopt : std::optional(detail), clampedUnit(offload.fractionCompleted),
                    Tone::active, 95, action(Kind::ramToggleHUD, "HUD", "HUD", "rectangle.inset.filled"));
    }

    const auto pressure = dovu::lowercasedAscii(status.pressureLevel);
    const auto [tone, priority] = pressure == "critical"  ? std::pair(Tone::danger, 92)
                                  : pressure == "warning" ? std::pair(Tone::warning, 78)
                                                          : std::pair(Tone::active, 62);
    std::vector<std::string> parts;
    if (status.swapUsedBytes >= 1) {
        parts.push_back("Swap " + compactBytes(status.swapUsedBytes));
    }
    if (status.frozenAppCount >= 1) {
        const auto n = count(status.frozenAppCount);
        parts.push_back(dovuText(n + " frozen", n + " donuk", std::nullopt, language));
    }
    // RAM disks count as virtual memory in use, but their bytes are not pool capacity.
    if (status.activeDiskPoolCount > 0 || status.mountedSparseDiskCount > 0 || status.mountedRAMDiskCount > 0) {
        parts.push_back("vPool " + compactBytes(status.diskPoolVirtualBytes + status.sparseDiskVirtualBytes));
    }
    const auto health = count(status.healthScore);
    auto secondary = parts.empty() ? dovuText("Health " + health, "Sağlık " + health, std::nullopt, language)
                                   : joined(parts, separator);
    return card(DovuSuiteApp::dovuRAM, "DovuRAM", "DovuRAM", formatted("%.0f%% RAM", status.usedPercent),
                std::move(secondary), clampedUnit(status.usedPercent / 100), tone, priority, smartOffload());
}

NotchSuiteCard NotchSuiteCardBuilder::buildPulseCard(const dovu::DovuPulseLiveStatus& status) {
    const auto thermal = dovu::lowercasedAscii(status.thermalState);
    const double cpu = status.cpuTotalPercent;
    const auto [tone, priority] =
        thermal.find("critical") != std::string::npos || cpu >= 90  ? std::pair(Tone::danger, 90)
        : thermal.find("serious") != std::string::npos || cpu >= 70 ? std::pair(Tone::warning, 74)
                                                                    : std::pair(Tone::active, 60);
    std::vector<std::string> parts;
    if (const auto temperature = status.headlineTempCelsius()) {
        parts.push_back(formatted("%.0f\u00B0C", *temperature));
    }
    if (status.systemWatts && *status.systemWatts > 0) {
        parts.push_back(formatted("%.0fW", *status.systemWatts));
    }
    if (status.fanMaxRPM && *status.fanMaxRPM >= 1) {
        parts.push_back(count(*status.fanMaxRPM) + " RPM");
    }
    auto secondary =
        parts.empty() ? "GPU " + count(std::lround(status.gpuTotalPercent)) + "%" : joined(parts, separator);
    return card(DovuSuiteApp::dovuPulse, "DovuPulse", "DovuPulse", formatted("CPU %.0f%%", cpu), std::move(secondary),
                clampedUnit(cpu / 100), tone, priority, pulseHUD());
}

NotchSuiteCard NotchSuiteCardBuilder::buildKillCard(const dovu::DovuKillLiveStatus& status, DovuLanguage language) {
    if (status.unresponsiveCount >= 1) {
        const auto hung = count(status.unresponsiveCount);
        const auto firstNames = std::vector<std::string>(
            status.unresponsiveAppNames.begin(),
            status.unresponsiveAppNames.begin() +
                static_cast<std::ptrdiff_t>(std::min<std::size_t>(status.unresponsiveAppNames.size(), 2)));
        auto secondary = joined(firstNames, ", ");
        if (secondary.empty()) {
            const auto flagged = count(status.problematicCount);
            secondary = dovuText(flagged + " flagged", flagged + " işaretli süreç", std::nullopt, language);
        }
        return card(DovuSuiteApp::dovuKill, "Unresponsive Apps", "Yanıt Vermeyen Uygulama",
                    dovuText(hung + " hung", hung + " donuk", std::nullopt, language), std::move(secondary), 1.0,
                    Tone::danger, 98,
                    action(Kind::killAllFrozen, "Kill Hung", "Donanları Kapat", "xmark.octagon.fill"));
    }

    std::string secondary;
    double progress = 0;
    if (status.activeFocusProfileName && !status.activeFocusProfileName->empty()) {
        const auto& name = *status.activeFocusProfileName;
        secondary = dovuText("Focus: " + name, "Odak: " + name, std::nullopt, language);
        progress = 0.5;
    } else if (status.memoryLeakCount >= 1) {
        const auto leaks = count(status.memoryLeakCount);
        secondary = dovuText(leaks + " leak warnings", leaks + " sızıntı uyarısı", std::nullopt, language);
        progress = std::min(static_cast<double>(status.memoryLeakCount) * 0.18 + 0.32, 0.92);
    } else {
        const auto ports = count(status.listeningPortCount);
        secondary = dovuText(ports + " open ports", ports + " açık port", std::nullopt, language);
        progress = std::min(std::max(static_cast<double>(status.totalProcessCount) / 1200, 0.14), 0.85);
    }
    const bool leaking = status.memoryLeakCount > 0;
    const auto processes = count(status.totalProcessCount);
    return card(DovuSuiteApp::dovuKill, "DovuKill", "DovuKill",
                dovuText(processes + " procs", processes + " süreç", std::nullopt, language), std::move(secondary),
                std::min(progress, 1.0), leaking ? Tone::warning : Tone::success, leaking ? 72 : 52,
                action(Kind::killToggleQuickHUD, "Quick HUD", "Hızlı HUD", "scope"));
}

NotchSuiteCard NotchSuiteCardBuilder::buildFallbackRAMCard(const dovu::DovuVirtualMemorySummary& summary,
                                                           DovuLanguage language) {
    const double used = static_cast<double>(summary.physicalUsedBytes);
    const double total = static_cast<double>(summary.physicalTotalBytes);
    const double percent = summary.physicalTotalBytes >= 1 ? std::clamp(used / total * 100, 0.0, 100.0) : 0;

    const auto pressure = dovu::lowercasedAscii(summary.pressureLevel);
    const auto [tone, priority] = pressure == "critical"  ? std::pair(Tone::danger, 84)
                                  : pressure == "warning" ? std::pair(Tone::warning, 70)
                                                          : std::pair(percent >= 80 ? Tone::warning : Tone::active, 58);
    std::vector<std::string> parts;
    if (summary.physicalUsedBytes > 0 && summary.physicalTotalBytes > 0) {
        parts.push_back(compactBytes(summary.physicalUsedBytes) + " / " + compactBytes(summary.physicalTotalBytes));
    }
    if (summary.swapUsedBytes > 0) {
        parts.push_back("Swap " + compactBytes(summary.swapUsedBytes));
    }
    if (summary.mountedSparseDiskCount >= 1) {
        parts.push_back("vDisk " + compactBytes(summary.sparseDiskVirtualBytes));
    }
    // The card has room for two figures.
    parts.resize(std::min<std::size_t>(parts.size(), 2));
    auto secondary =
        parts.empty() ? dovuText("System Memory", "Sistem Bellek", std::nullopt, language) : joined(parts, separator);
    return card(DovuSuiteApp::dovuRAM, "Memory \u00B7 DovuRAM", "Bellek \u00B7 DovuRAM",
                formatted("%.0f%% RAM", percent), std::move(secondary), percent / 100, tone, priority, smartOffload());
}

NotchSuiteCard NotchSuiteCardBuilder::buildFallbackCPUCard(const NotchFallbackCPUStatus& status,
                                                           DovuLanguage language) {
    const double cpu = status.cpuPercent;
    std::string state;
    Tone tone = Tone::active;
    switch (status.thermalState) {
    case platform::ThermalState::fair:
        state = dovuText("Warm", "Ilık", std::nullopt, language);
        tone = cpu >= 75 ? Tone::warning : Tone::active;
        break;
    case platform::ThermalState::serious:
        state = dovuText("High Heat", "Yüksek Isı", std::nullopt, language);
        tone = Tone::warning;
        break;
    case platform::ThermalState::critical:
        state = dovuText("Critical Heat", "Kritik Isı", std::nullopt, language);
        tone = Tone::danger;
        break;
    case platform::ThermalState::nominal:
        state = dovuText("Cool", "Serin", std::nullopt, language);
        tone = cpu >= 85 ? Tone::warning : Tone::active;
        break;
    }
    const auto cores = count(status.activeCoreCount);
    auto secondary =
        state + std::string(separator) + dovuText(cores + " cores", cores + " çekirdek", std::nullopt, language);
    return card(DovuSuiteApp::dovuPulse, "CPU \u00B7 DovuPulse", "CPU \u00B7 DovuPulse", formatted("CPU %.0f%%", cpu),
                std::move(secondary), clampedUnit(cpu / 100), tone, 56, pulseHUD());
}

NotchSuiteCard NotchSuiteCardBuilder::buildFallbackBatteryCard(const NotchFallbackBatteryStatus& status,
                                                               DovuLanguage language) {
    const auto percent = status.percent;
    Tone tone = Tone::active;
    if (percent <= 15 && !status.isCharging) {
        tone = Tone::danger;
    } else if (percent <= 25) {
        tone = status.isCharging ? Tone::success : Tone::warning;
    } else {
        tone = status.isCharging || status.isPluggedIn ? Tone::success : Tone::active;
    }

    auto secondary = status.isCharging    ? dovuText("Charging", "Şarj oluyor", std::nullopt, language)
                     : status.isPluggedIn ? dovuText("AC Power", "Adaptör bağlı", std::nullopt, language)
                                          : dovuText("On Battery", "Pilde", std::nullopt, language);
    if (const auto minutes = status.timeRemainingMinutes) {
        std::string time;
        if (*minutes < 60) {
            const auto m = count(*minutes);
            time = dovuText(m + "m", m + " dk", std::nullopt, language);
        } else {
            const auto h = count(*minutes / 60);
            const auto r = count(*minutes % 60);
            time = dovuText(h + "h " + r + "m", h + "s " + r + "dk", std::nullopt, language);
        }
        secondary += std::string(separator) + time;
    }
    return card(DovuSuiteApp::dovuVolt, "Battery \u00B7 DovuVolt", "Pil \u00B7 DovuVolt", count(percent) + "%",
                std::move(secondary), clampedUnit(static_cast<double>(percent) / 100), tone, 54,
                action(Kind::voltToggleTopUp, "Top-Up", "Tam Doldur", "bolt.fill"),
                status.isCharging ? "battery.100percent.bolt" : "bolt.batteryblock.fill");
}

std::string NotchSuiteCardBuilder::standbySubtitle(DovuSuiteApp app, DovuLanguage language) {
    static const std::map<DovuSuiteApp::Value, std::pair<std::string_view, std::string_view>> subtitles = {
        {DovuSuiteApp::dovuKill, {"Processes", "Süreçler"}},
        {DovuSuiteApp::dovuRAM, {"RAM & Swap", "RAM & Swap"}},
        {DovuSuiteApp::dovuPulse, {"CPU & Temp", "CPU & Isı"}},
        {DovuSuiteApp::dovuNet, {"Net Monitor", "Ağ Monitörü"}},
        {DovuSuiteApp::dovuClean, {"Disk Clean", "Disk Temizle"}},
        {DovuSuiteApp::dovuWake, {"Keep Awake", "Uyanık Tut"}},
        {DovuSuiteApp::dovuFocus, {"Focus Timer", "Odak Sayacı"}},
        {DovuSuiteApp::dovuMan, {"API Studio", "API Stüdyo"}},
        {DovuSuiteApp::dovuBeam, {"SFTP & Drop", "SFTP & Raf"}},
        {DovuSuiteApp::dovuTorrent, {"BitTorrent", "BitTorrent"}},
        {DovuSuiteApp::dovuDownloader, {"Downloads", "İndirmeler"}},
        {DovuSuiteApp::dovuCam, {"Webcam AI", "Kamera AI"}},
        {DovuSuiteApp::dovuVolt, {"Battery Guard", "Pil Limiti"}},
        {DovuSuiteApp::dovuNotch, {"Notch", "Çentik"}},
        {DovuSuiteApp::dovuTweak, {"System Tweaks", "Sistem Ayarı"}},
        {DovuSuiteApp::dovuVoice, {"AI Dictation", "AI Dikte"}},
        {DovuSuiteApp::dovuPlay, {"4K Player", "4K Oynatıcı"}},
        {DovuSuiteApp::dovuProxy, {"HTTPS Proxy", "HTTPS Proxy"}},
        {DovuSuiteApp::dovuTerm, {"SSH Terminal", "SSH Terminal"}},
        {DovuSuiteApp::dovuTor, {"Tor Privacy", "Tor Gizlilik"}},
        {DovuSuiteApp::dovuMixer, {"App Audio", "Uygulama Sesi"}},
        {DovuSuiteApp::dovuBar, {"Top Bar", "Üst Çubuk"}},
    };
    if (const auto found = subtitles.find(app); found != subtitles.end()) {
        return dovuText(found->second.first, found->second.second, std::nullopt, language);
    }
    std::string name(app.rawValue());
    for (auto at = name.find("Dovu"); at != std::string::npos; at = name.find("Dovu", at)) {
        name.erase(at, 4);
    }
    if (name.empty()) {
        name = app.rawValue();
    }
    return dovuText(name, name, std::nullopt, language);
}

NotchSuiteCard NotchSuiteCardBuilder::buildStandbyCard(DovuSuiteApp app, std::size_t orderIndex, bool isRunning,
                                                       DovuLanguage language) {
    const std::string name(app.rawValue());
    const auto index = static_cast<std::int64_t>(std::min<std::size_t>(orderIndex, 30));
    return {name,
            app,
            name,
            name,
            isRunning ? dovuText("Active", "Aktif", std::nullopt, language)
                      : dovuText("Launch", "Başlat", std::nullopt, language),
            standbySubtitle(app, language),
            std::nullopt,
            std::nullopt,
            isRunning ? Tone::active : Tone::neutral,
            std::max<std::int64_t>(30 - index, 1),
            std::nullopt,
            true};
}

} // namespace notch
