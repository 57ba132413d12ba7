#include "DovuNotchCore/Services/NotchSuiteCardBuilder.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

using dovu::DovuLanguage;
using dovu::DovuSuiteApp;
using Kind = dovu::DovuSuiteCommandKind;
using Tone = NotchSuiteCard::Tone;
using Builder = NotchSuiteCardBuilder;

dovu::DovuRAMLiveStatus ramStatus(std::string pressure) {
    dovu::DovuRAMLiveStatus status;
    status.usedPercent = 73.4;
    status.pressureLevel = std::move(pressure);
    status.healthScore = 88;
    return status;
}

TEST(NotchSuiteCardBuilder, compactBytesUsesDecimalUnits) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {{-5, "0 B"},
                 {999, "999 B"},
                 {999'999, "1000.0 KB"},
                 {1'000'000, "1 MB"},
                 {9'500'000'000, "9.5 GB"},
                 {12'400'000'000, "12 GB"},
                 {2'000'000'000'000, "2.0 TB"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(Builder::compactBytes(row.bytes), row.text);
    }
}

TEST(NotchSuiteCardBuilder, ramStatusCardShowsHealthOnlyWithoutOtherFigures) {
    auto status = ramStatus("Warning");
    auto card = Builder::buildRAMCard(status, DovuLanguage::en);
    EXPECT_EQ(card,
              NotchSuiteCard("DovuRAM", DovuSuiteApp::dovuRAM, "DovuRAM", "DovuRAM", "73% RAM", "Health 88", 73.4 / 100,
                             std::string(DovuSuiteApp(DovuSuiteApp::dovuRAM).symbolName()), Tone::warning, 78,
                             NotchSuiteQuickAction{Kind::ramSmartOffload, "Smart Offload", "Akıllı Rahatlat",
                                                   "bolt.circle.fill", false},
                             false));
    EXPECT_EQ(Builder::buildRAMCard(status, DovuLanguage::tr).secondaryMetric, "Sağlık 88");

    status.swapUsedBytes = 1'500'000'000;
    status.frozenAppCount = 2;
    status.mountedRAMDiskCount = 1;
    status.diskPoolVirtualBytes = 8'000'000'000;
    status.sparseDiskVirtualBytes = 4'000'000'000;
    // A running offload whose record says it stopped shows the status form.
    status.offloadProgress = dovu::DovuRAMOffloadLiveProgress();
    card = Builder::buildRAMCard(status, DovuLanguage::en);
    EXPECT_EQ(card.secondaryMetric, "Swap 1.5 GB \u00B7 2 frozen \u00B7 vPool 12 GB");
    EXPECT_EQ(card.titleEN, "DovuRAM");

    const struct {
        const char* pressure;
        Tone tone;
        std::int64_t priority;
    } levels[] = {{"CRITICAL", Tone::danger, 92}, {"normal", Tone::active, 62}, {"odd", Tone::active, 62}};
    for (const auto& row : levels) {
        SCOPED_TRACE(row.pressure);
        card = Builder::buildRAMCard(ramStatus(row.pressure), DovuLanguage::en);
        EXPECT_EQ(std::pair(card.tone, card.priority), std::pair(row.tone, row.priority));
    }
}

TEST(NotchSuiteCardBuilder, ramOffloadCardFollowsTheRun) {
    auto status = ramStatus("normal");
    status.offloadProgress = dovu::DovuRAMOffloadLiveProgress();
    status.offloadProgress->isRunning = true;
    status.offloadProgress->fractionCompleted = 0.125;
    status.offloadProgress->phaseTitleEN = "Moving pages";
    status.offloadProgress->phaseTitleTR = "Sayfalar taşınıyor";
    status.offloadProgress->detailEN = "2 of 5";
    const auto card = Builder::buildRAMCard(status, DovuLanguage::tr);
    EXPECT_EQ(card.titleTR, "Sayfalar taşınıyor");
    EXPECT_EQ(card.primaryMetric, "13%");
    // No Turkish detail: the English one.
    EXPECT_EQ(card.secondaryMetric, "2 of 5");
    EXPECT_EQ(card.progress, 0.125);
    EXPECT_EQ(std::pair(card.tone, card.priority), std::pair(Tone::active, std::int64_t{95}));
    EXPECT_EQ(card.quickAction->commandKind, Kind::ramToggleHUD);

    status.offloadProgress->detailEN.clear();
    EXPECT_EQ(Builder::buildRAMCard(status, DovuLanguage::en).secondaryMetric, std::nullopt);
}

TEST(NotchSuiteCardBuilder, pulseCardTonesAndFigures) {
    dovu::DovuPulseLiveStatus status;
    status.cpuTotalPercent = 10;
    status.gpuTotalPercent = 42.5;
    status.thermalState = "Serious";
    auto card = Builder::buildPulseCard(status);
    EXPECT_EQ(std::pair(card.tone, card.priority), std::pair(Tone::warning, std::int64_t{74}));
    EXPECT_EQ(card.primaryMetric, "CPU 10%");
    EXPECT_EQ(card.secondaryMetric, "GPU 43%");

    status.thermalState = "nominal";
    status.socTempCelsius = 61.4;
    status.systemWatts = 0;
    status.fanMaxRPM = 2400;
    status.cpuTotalPercent = 91;
    card = Builder::buildPulseCard(status);
    EXPECT_EQ(std::pair(card.tone, card.priority), std::pair(Tone::danger, std::int64_t{90}));
    EXPECT_EQ(card.secondaryMetric, "61°C \u00B7 2400 RPM");
    EXPECT_DOUBLE_EQ(*card.progress, 0.91);

    status.cpuTotalPercent = 20;
    EXPECT_EQ(Builder::buildPulseCard(status).priority, 60);
}

TEST(NotchSuiteCardBuilder, killCardForms) {
    dovu::DovuKillLiveStatus status;
    status.totalProcessCount = 600;
    status.unresponsiveCount = 3;
    status.problematicCount = 5;
    auto card = Builder::buildKillCard(status, DovuLanguage::en);
    EXPECT_EQ(card.primaryMetric, "3 hung");
    EXPECT_EQ(card.secondaryMetric, "5 flagged");
    EXPECT_EQ(std::tuple(card.tone, card.priority, card.progress), std::tuple(Tone::danger, std::int64_t{98}, 1.0));
    EXPECT_EQ(card.quickAction->commandKind, Kind::killAllFrozen);

    status.unresponsiveCount = 2;
    status.unresponsiveAppNames = {"Editor", "Browser", "Mail", "Chat", "Player"};
    EXPECT_EQ(Builder::buildKillCard(status, DovuLanguage::tr).secondaryMetric, "Editor, Browser");

    status.unresponsiveCount = 0;
    status.memoryLeakCount = 2;
    card = Builder::buildKillCard(status, DovuLanguage::en);
    EXPECT_EQ(card.titleEN, "DovuKill");
    EXPECT_EQ(card.primaryMetric, "600 procs");
    EXPECT_EQ(card.secondaryMetric, "2 leak warnings");
    EXPECT_DOUBLE_EQ(*card.progress, 0.68);
    EXPECT_EQ(std::pair(card.tone, card.priority), std::pair(Tone::warning, std::int64_t{72}));
    EXPECT_EQ(card.quickAction->commandKind, Kind::killToggleQuickHUD);

    status.activeFocusProfileName = "Deep Work";
    card = Builder::buildKillCard(status, DovuLanguage::tr);
    EXPECT_EQ(card.secondaryMetric, "Odak: Deep Work");
    EXPECT_EQ(card.progress, 0.5);
    EXPECT_EQ(card.priority, 72);

    status.activeFocusProfileName = "";
    status.memoryLeakCount = 0;
    status.listeningPortCount = 7;
    card = Builder::buildKillCard(status, DovuLanguage::en);
    EXPECT_EQ(card.secondaryMetric, "7 open ports");
    EXPECT_DOUBLE_EQ(*card.progress, 0.5);
    EXPECT_EQ(std::pair(card.tone, card.priority), std::pair(Tone::success, std::int64_t{52}));
    status.totalProcessCount = 10;
    EXPECT_DOUBLE_EQ(*Builder::buildKillCard(status, DovuLanguage::en).progress, 0.14);
}

TEST(NotchSuiteCardBuilder, fallbackMemoryCard) {
    dovu::DovuVirtualMemorySummary summary;
    summary.physicalTotalBytes = 16'000'000'000;
    summary.physicalUsedBytes = 13'600'000'000;
    summary.swapUsedBytes = 2'000'000'000;
    summary.mountedSparseDiskCount = 1;
    summary.sparseDiskVirtualBytes = 50'000'000'000;
    summary.pressureLevel = "normal";
    auto card = Builder::buildFallbackRAMCard(summary, DovuLanguage::en);
    EXPECT_EQ(card.primaryMetric, "85% RAM");
    EXPECT_EQ(std::pair(card.tone, card.priority), std::pair(Tone::warning, std::int64_t{58}));
    // Only two figures fit.
    EXPECT_EQ(card.secondaryMetric, "14 GB / 16 GB \u00B7 Swap 2.0 GB");
    EXPECT_EQ(card.titleTR, "Bellek \u00B7 DovuRAM");

    summary.pressureLevel = "Critical";
    EXPECT_EQ(Builder::buildFallbackRAMCard(summary, DovuLanguage::en).priority, 84);

    const dovu::DovuVirtualMemorySummary empty;
    card = Builder::buildFallbackRAMCard(empty, DovuLanguage::tr);
    EXPECT_EQ(card.primaryMetric, "0% RAM");
    EXPECT_EQ(card.secondaryMetric, "Sistem Bellek");
    EXPECT_EQ(std::pair(card.tone, card.priority), std::pair(Tone::active, std::int64_t{58}));
}

TEST(NotchSuiteCardBuilder, fallbackCPUCardFollowsTheThermalState) {
    using platform::ThermalState;
    const struct {
        ThermalState state;
        double cpu;
        const char* secondary;
        Tone tone;
    } cases[] = {
        {ThermalState::nominal, 84, "Cool \u00B7 8 cores", Tone::active},
        {ThermalState::nominal, 85, "Cool \u00B7 8 cores", Tone::warning},
        {ThermalState::fair, 75, "Warm \u00B7 8 cores", Tone::warning},
        {ThermalState::fair, 10, "Warm \u00B7 8 cores", Tone::active},
        {ThermalState::serious, 10, "High Heat \u00B7 8 cores", Tone::warning},
        {ThermalState::critical, 10, "Critical Heat \u00B7 8 cores", Tone::danger},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.secondary);
        const auto card = Builder::buildFallbackCPUCard({row.cpu, row.state, 8}, DovuLanguage::en);
        EXPECT_EQ(card.secondaryMetric, row.secondary);
        EXPECT_EQ(card.tone, row.tone);
        EXPECT_EQ(card.priority, 56);
        EXPECT_EQ(card.quickAction->commandKind, Kind::pulseToggleHUD);
    }
    EXPECT_EQ(Builder::buildFallbackCPUCard({30, ThermalState::nominal, 1}, DovuLanguage::tr).secondaryMetric,
              "Serin \u00B7 1 çekirdek");
}

TEST(NotchSuiteCardBuilder, fallbackBatteryCard) {
    const struct {
        const char* name;
        NotchFallbackBatteryStatus status;
        Tone tone;
        const char* secondaryEN;
        const char* secondaryTR;
    } cases[] = {
        {"lowOnACNotCharging", {20, false, true, {}}, Tone::warning, "AC Power", "Adaptör bağlı"},
        {"lowCharging", {20, true, true, 90}, Tone::success, "Charging \u00B7 1h 30m", "Şarj oluyor \u00B7 1s 30dk"},
        {"criticalPluggedIn", {10, false, true, {}}, Tone::danger, "AC Power", "Adaptör bağlı"},
        {"onBattery", {70, false, false, 125}, Tone::active, "On Battery \u00B7 2h 5m", "Pilde \u00B7 2s 5dk"},
        {"fullOnAC", {100, false, true, {}}, Tone::success, "AC Power", "Adaptör bağlı"},
        {"minutesOnly", {50, false, false, 42}, Tone::active, "On Battery \u00B7 42m", "Pilde \u00B7 42 dk"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto english = Builder::buildFallbackBatteryCard(row.status, DovuLanguage::en);
        EXPECT_EQ(english.tone, row.tone);
        EXPECT_EQ(english.secondaryMetric, row.secondaryEN);
        EXPECT_EQ(Builder::buildFallbackBatteryCard(row.status, DovuLanguage::tr).secondaryMetric, row.secondaryTR);
        EXPECT_EQ(english.symbolName, row.status.isCharging ? "battery.100percent.bolt" : "bolt.batteryblock.fill");
        EXPECT_EQ(english.primaryMetric, std::to_string(row.status.percent) + "%");
        EXPECT_EQ(english.app, DovuSuiteApp::dovuVolt);
        EXPECT_EQ(english.priority, 54);
    }
}

TEST(NotchSuiteCardBuilder, tilesGetTheirAppsFixedAction) {
    const auto tile = [](DovuSuiteApp app, Tone tone = Tone::neutral, std::string symbol = "x") {
        dovu::DovuLiveActivityTile value;
        value.app = app;
        value.tone = tone;
        value.symbolName = std::move(symbol);
        return value;
    };
    const struct {
        const char* name;
        dovu::DovuLiveActivityTile tile;
        std::optional<Kind> kind;
        const char* labelEN;
    } cases[] = {
        {"kill", tile(DovuSuiteApp::dovuKill), Kind::killToggleQuickHUD, "HUD"},
        {"ram", tile(DovuSuiteApp::dovuRAM), Kind::ramSmartOffload, "Offload"},
        {"volt", tile(DovuSuiteApp::dovuVolt), Kind::voltToggleTopUp, "Top-Up"},
        {"tor", tile(DovuSuiteApp::dovuTor), Kind::torNewIdentity, "New ID"},
        {"musicPlaying", tile(DovuSuiteApp::dovuMusic, Tone::active, "waveform"), Kind::musicTogglePlayPause, "Pause"},
        {"musicOtherSymbol", tile(DovuSuiteApp::dovuMusic, Tone::active, "waveform.circle"), Kind::musicTogglePlayPause,
         "Resume"},
        {"musicNotActive", tile(DovuSuiteApp::dovuMusic, Tone::success, "waveform"), Kind::musicTogglePlayPause,
         "Resume"},
        {"mixer", tile(DovuSuiteApp::dovuMixer), Kind::mixerMuteAllActive, "Mute All"},
        {"bar", tile(DovuSuiteApp::dovuBar), Kind::barToggleOverflow, "Overflow Bar"},
        {"focusHasNone", tile(DovuSuiteApp::dovuFocus), std::nullopt, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto action = Builder::defaultQuickAction(row.tile);
        ASSERT_EQ(action.has_value(), row.kind.has_value());
        if (action) {
            EXPECT_EQ(action->commandKind, *row.kind);
            EXPECT_EQ(action->labelEN, row.labelEN);
            EXPECT_FALSE(action->bringToFront);
        }
    }
}

TEST(NotchSuiteCardBuilder, standbyCards) {
    EXPECT_EQ(Builder::standbySubtitle(DovuSuiteApp::dovuFocus, DovuLanguage::tr), "Odak Sayacı");
    EXPECT_EQ(Builder::standbySubtitle(DovuSuiteApp::dovuTask, DovuLanguage::en), "Task");
    EXPECT_EQ(Builder::standbySubtitle(DovuSuiteApp::rezuZove, DovuLanguage::en), "RezuZove");
    // The desktop's own words: no other system's name, no menu bar.
    EXPECT_EQ(Builder::standbySubtitle(DovuSuiteApp::dovuTweak, DovuLanguage::en), "System Tweaks");
    EXPECT_EQ(Builder::standbySubtitle(DovuSuiteApp::dovuBar, DovuLanguage::en), "Top Bar");
    EXPECT_EQ(Builder::standbySubtitle(DovuSuiteApp::dovuBar, DovuLanguage::tr), "Üst Çubuk");

    auto card = Builder::buildStandbyCard(DovuSuiteApp::dovuFocus, 1, false, DovuLanguage::en);
    EXPECT_EQ(card, NotchSuiteCard("DovuFocus", DovuSuiteApp::dovuFocus, "DovuFocus", "DovuFocus", "Launch",
                                   "Focus Timer", std::nullopt, std::nullopt, Tone::neutral, 29, std::nullopt, true));
    card = Builder::buildStandbyCard(DovuSuiteApp::dovuFocus, 45, true, DovuLanguage::tr);
    EXPECT_EQ(std::tuple(card.primaryMetric, card.tone, card.priority),
              std::tuple(std::string("Aktif"), Tone::active, std::int64_t{1}));
}

} // namespace
} // namespace notch
