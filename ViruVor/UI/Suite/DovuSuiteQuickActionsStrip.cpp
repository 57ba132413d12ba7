#include "ViruVor/UI/Suite/DovuSuiteQuickActionsStrip.hpp"

#include "Platform/Core/Bus/DistributedNotificationCenter.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuColor.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"
#include "ViruVor/UI/Suite/DovuSuiteAvailability.hpp"

#include <chrono>

namespace dovu {

using namespace platform::ui;

namespace {

constexpr Color violet = dovuColor(0xA98BFF);
constexpr Color coral = dovuColor(0xFF6B81);
constexpr Color cyan = dovuColor(0x38E8FF);

std::string text(const char* en, const char* tr, DovuLanguage language) {
    return dovuText(en, tr, std::nullopt, language);
}

std::string notInstalledText(DovuSuiteApp app, DovuLanguage language) {
    const std::string name(app.rawValue());
    return dovuText(name + " is not installed", name + " kurulu değil", std::nullopt, language);
}

} // namespace

std::string dispatchSuiteWindowCommand(DovuSuiteWidgetServices& services, DovuSuiteCommandKind kind,
                                       DovuSuiteApp source, DovuSuiteApp target, bool bringToFront,
                                       const std::string& successText, DovuLanguage language) {
    const DovuSuiteCommandEnvelope envelope{
        .id = platform::Uuid::random(),
        .timestamp = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
        .sourceApp = source,
        .targetApp = target,
        .kind = kind,
        .targetPID = std::nullopt,
        .targetName = std::nullopt,
        .payload = std::nullopt};
    const bool running = target.isRunning(services.workspace);
    const auto installed = running ? std::nullopt : target.installedURL(services.workspace);
    if (!running && !installed) {
        return notInstalledText(target, language);
    }
    const std::string name(target.rawValue());
    if (!services.bus.enqueue(envelope)) {
        return dovuText("Could not write the command for " + name, name + " komutu yazılamadı", std::nullopt, language);
    }
    if (running) {
        services.notifications.post(DovuSuiteCommandBus::notificationName(target), std::nullopt);
        if (bringToFront) {
            (void)target.launch(services.workspace);
        }
        return successText;
    }
    const auto opened = services.workspace.openApplication(
        *installed, bringToFront ? platform::LaunchActivation::activate : platform::LaunchActivation::background);
    if (!opened) {
        return dovuText("Could not open " + name, name + " açılamadı", std::nullopt, language);
    }
    return successText;
}

void triggerSuiteHeadlessCommand(DovuSuiteWidgetServices& services, DovuSuiteCommandKind kind, DovuSuiteApp source,
                                 DovuSuiteApp target, std::string successText, std::optional<std::string> failureText,
                                 std::function<void(std::string)> onFeedback) {
    services.bus.executeInBackground(
        kind, source, target, DovuSuiteCommandOptions{.launchIfNeeded = false, .bringToFront = false}, {},
        DovuSuiteCommandBus::toolTimeout,
        [successText = std::move(successText), failureText = std::move(failureText),
         onFeedback = std::move(onFeedback)](DovuSuiteCommandResult result) {
            std::string message = result.summary;
            if (message.empty()) {
                message = result.succeeded ? successText : failureText.value_or(std::string());
            }
            if (onFeedback) {
                onFeedback(message);
            }
        });
}

bool DovuSuiteQuickActionsStrip::showsGroup(DovuSuiteApp app) const {
    return app != currentApp && services != nullptr && services->availability.isAvailable(app);
}

std::vector<DovuSuiteQuickActionsStrip::Chip> DovuSuiteQuickActionsStrip::chips() const {
    using Kind = DovuSuiteCommandKind;
    const auto l = language;
    std::vector<Chip> chips;
    if (showsGroup(DovuSuiteApp::dovuRAM)) {
        chips.push_back({1, text("Smart RAM Offload", "Akıllı RAM Aç", l), "bolt.fill", violet, false,
                         text("Trigger DovuRAM smart memory offload in the background",
                              "Arka planda DovuRAM akıllı bellek rahatlatmayı çalıştır", l),
                         Kind::ramSmartOffload, DovuSuiteApp::dovuRAM, true, false,
                         text("Sent Smart RAM Offload to DovuRAM", "DovuRAM Akıllı RAM Açma tetiklendi", l)});
        if (vmSummary && vmSummary->frozenAppCount >= 1) {
            const auto count = " (" + std::to_string(vmSummary->frozenAppCount) + ")";
            chips.push_back(
                {2, dovuText("Thaw Apps" + count, "Donukları Uyandır" + count, std::nullopt, l), "sun.max.fill",
                 DovuGlassTokens::warning, false,
                 text("Resume all apps frozen by DovuRAM", "DovuRAM tarafından dondurulan tüm uygulamaları uyandır", l),
                 Kind::ramThawAll, DovuSuiteApp::dovuRAM, true, false,
                 text("Sent Thaw All command to DovuRAM", "DovuRAM tüm donukları uyandırma komutu gönderildi", l)});
        }
        if (!compact) {
            chips.push_back({3, text("Virtual Disk Lab", "Sanal Disk Lab", l), "externaldrive.badge.timemachine",
                             violet, false,
                             text("Open DovuRAM Virtual Disk & mmap Pool Lab",
                                  "DovuRAM Sanal Disk ve Bellek Havuzu Laboratuvarını aç", l),
                             Kind::ramOpenDiskLab, DovuSuiteApp::dovuRAM, false, true,
                             text("Opening DovuRAM Virtual Disk Lab", "DovuRAM Sanal Disk Laboratuvarı açılıyor", l)});
        }
    }
    if (showsGroup(DovuSuiteApp::dovuKill)) {
        const bool problems = killStatus && killStatus->problematicCount >= 1;
        const auto count = problems ? " (" + std::to_string(killStatus->problematicCount) + ")" : std::string();
        chips.push_back({4, dovuText("Kill Frozen" + count, "Donmuşları Öldür" + count, std::nullopt, l),
                         "xmark.octagon.fill", DovuGlassTokens::danger, problems,
                         text("Terminate unresponsive or frozen apps via DovuKill",
                              "Yanıt vermeyen/donmuş uygulamaları DovuKill ile sonlandır", l),
                         Kind::killAllFrozen, DovuSuiteApp::dovuKill, true, false,
                         text("Sent Kill All Frozen command to DovuKill",
                              "DovuKill'e donmuş uygulamaları öldürme komutu gönderildi", l)});
        chips.push_back({5, text("Target Window", "Pencere Hedefle", l), "scope", coral, false,
                         text("Activate DovuKill crosshair to click-kill any frozen window",
                              "Herhangi bir donmuş pencereyi tıklayıp öldürmek için DovuKill nişangahını aç", l),
                         Kind::killOpenCrosshair, DovuSuiteApp::dovuKill, false, false,
                         text("DovuKill window targeter activated", "DovuKill pencere hedefleme nişangahı açıldı", l)});
        chips.push_back(
            {6, text("Quick Kill HUD", "Hızlı Öldür HUD", l), "bolt.circle.fill", coral, false,
             text("Toggle DovuKill floating Quick Kill HUD", "DovuKill yüzen Hızlı Öldürme panelini aç/kapat", l),
             Kind::killToggleQuickHUD, DovuSuiteApp::dovuKill, false, false,
             text("Toggled DovuKill Quick HUD", "DovuKill Hızlı Öldür HUD açıldı/kapatıldı", l)});
        if (!compact) {
            chips.push_back({7, text("24h Usage", "24s Analiz", l), "chart.bar.xaxis", coral, false,
                             text("Open DovuKill 24h CPU / RAM / Disk analytics",
                                  "DovuKill 24 saatlik CPU / RAM / Disk analizini aç", l),
                             Kind::killOpenAnalytics24h, DovuSuiteApp::dovuKill, false, true,
                             text("Opening DovuKill 24h Analytics", "DovuKill 24 Saatlik Analiz açılıyor", l)});
        }
    }
    if (showsGroup(DovuSuiteApp::dovuPulse)) {
        chips.push_back({8, "Pulse HUD", "rectangle.inset.topright.filled", cyan, false,
                         text("Show or hide the DovuPulse floating desktop telemetry HUD",
                              "DovuPulse masaüstü yüzen sensör HUD'unu aç/kapat", l),
                         Kind::pulseToggleHUD, DovuSuiteApp::dovuPulse, false, false,
                         text("Toggled DovuPulse Floating HUD", "DovuPulse Masaüstü HUD açıldı/kapatıldı", l)});
        if (!compact) {
            chips.push_back(
                {9, text("Thermals & Fan", "Sıcaklık & Fan", l), "thermometer.medium", cyan, false,
                 text("Open DovuPulse live thermal sensors, fan RPM & power view",
                      "DovuPulse canlı sıcaklık sensörleri, fan RPM ve güç ekranını aç", l),
                 Kind::pulseOpenThermalsPower, DovuSuiteApp::dovuPulse, false, true,
                 text("Opening DovuPulse Thermals & Power", "DovuPulse Sıcaklık ve Fan ekranı açılıyor", l)});
        }
    }
    return chips;
}

void DovuSuiteQuickActionsStrip::run(const Chip& chip) const {
    if (services == nullptr) {
        return;
    }
    if (chip.viaBus) {
        const std::string name(chip.target.rawValue());
        triggerSuiteHeadlessCommand(
            *services, chip.kind, currentApp, chip.target, chip.successText,
            dovuText(name + " CLI is unavailable", name + " CLI bulunamadı", std::nullopt, language), onFeedback);
        return;
    }
    const auto message = dispatchSuiteWindowCommand(*services, chip.kind, currentApp, chip.target, chip.bringToFront,
                                                    chip.successText, language);
    if (onFeedback) {
        onFeedback(message);
    }
}

View DovuSuiteQuickActionsStrip::actionChip(const Chip& chip) const {
    const auto shape = Capsule();
    const auto label = HStack(VAlign::center, Spacing{5},
                              {
                                  Symbol(chip.symbol).font(Font::system(compact ? 9.5 : 10.5, Weight::semibold)),
                                  Text(chip.title).font(Font::system(compact ? 10 : 11, Weight::semibold)).lineLimit(1),
                              })
                           .padding(Edges::horizontal, compact ? 8 : 10)
                           .padding(Edges::vertical, compact ? 4 : 5)
                           .background(shape.fill(chip.tint.opacity(chip.emphasized ? 0.30 : 0.14)))
                           .overlay(shape.strokeBorder(chip.tint.opacity(chip.emphasized ? 0.65 : 0.32), 1))
                           .foreground(chip.emphasized ? Color::white : chip.tint);
    return Button(label, [strip = *this, chip] { strip.run(chip); })
        .buttonStyle(plainButtonStyle())
        .help(chip.helpText);
}

View DovuSuiteQuickActionsStrip::body() const {
    const auto all = chips();
    if (all.empty()) {
        return Group({});
    }
    std::vector<View> buttons;
    for (const auto& chip : all) {
        buttons.push_back(actionChip(chip));
    }
    if (compact) {
        return ScrollView(HStack(VAlign::center, Spacing{6}, std::move(buttons)).padding(Edges::horizontal, 2),
                          Axis::horizontal, false);
    }
    std::vector<View> row;
    row.push_back(
        HStack(Spacing{5},
               {
                   Symbol("square.grid.2x2.fill").font(Font::system(10)),
                   Text(text("Suite Actions", "Suite Hızlı İşlemler", language)).font(Font::system(10.5, Weight::bold)),
               })
            .foreground(DovuGlassTokens::textMuted)
            .padding(Edges::trailing, 2));
    for (auto& button : buttons) {
        row.push_back(std::move(button));
    }
    return ScrollView(HStack(VAlign::center, Spacing{8}, std::move(row))
                          .padding(Edges::horizontal, 14)
                          .padding(Edges::vertical, 7),
                      Axis::horizontal, false)
        .background(View(DovuGlassTokens::surface1));
}

} // namespace dovu
