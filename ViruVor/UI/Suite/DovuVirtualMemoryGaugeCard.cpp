#include "ViruVor/UI/Suite/DovuVirtualMemoryGaugeCard.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuFlowLayout.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuColor.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/UI/Suite/DovuSuiteAvailability.hpp"
#include "ViruVor/UI/Suite/DovuSuiteFigures.hpp"
#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include <cmath>

namespace dovu {

using namespace platform::ui;

namespace {

constexpr Color violet = dovuColor(0xA98BFF);
constexpr Color cyan = dovuColor(0x38E8FF);
constexpr Color mint = dovuColor(0x47E6C1);

std::string bytes(std::int64_t count) {
    return DovuByteFormatter::format(count);
}

// A percentage made finite and kept within 0...100, rounded half away from zero.
std::string percentText(double percent) {
    return std::to_string(static_cast<long long>(std::round(std::clamp(finiteOrZero(percent), 0.0, 100.0))));
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::optional<std::string> namesOrNone(const std::vector<std::string>& names) {
    return names.empty() ? std::nullopt : std::optional(joined(names));
}

} // namespace

Color DovuVirtualMemoryGaugeCard::statusColor() const {
    if (summary.pressureLevel == "critical") {
        return DovuGlassTokens::danger;
    }
    if (summary.isDovuRAMVirtualExpansionActive()) {
        return violet;
    }
    if (summary.swapUsedBytes >= 1) {
        return cyan;
    }
    return DovuGlassTokens::success;
}

double DovuVirtualMemoryGaugeCard::gaugeFillWidth(double fraction, double trackWidth) {
    const double track = std::max(0.0, finiteOrZero(trackWidth));
    const double clamped = clampedFraction(fraction);
    if (clamped <= 0) {
        return 0;
    }
    return std::min(track, std::max(clamped * track, 4.0));
}

std::vector<DovuVirtualMemoryGaugeCard::Gauge> DovuVirtualMemoryGaugeCard::gauges() const {
    const auto l = language;
    const double physical = finiteOrZero(summary.physicalUsedPercent());
    const double virtualPercent = finiteOrZero(summary.virtualUsedPercent());
    const auto virtualText = summary.totalVirtualAllocatedBytes() < 1
                                 ? dovuText("0 B (Standby)", "0 B (Boşta)", std::nullopt, l)
                                 : bytes(summary.totalVirtualUsedBytes()) + " / " +
                                       bytes(summary.totalVirtualAllocatedBytes()) + " (" +
                                       percentText(virtualPercent) + "%)";
    return {
        {dovuText("Physical RAM", "Fiziksel RAM", std::nullopt, l),
         bytes(summary.physicalUsedBytes) + " / " + bytes(summary.physicalTotalBytes) + " (" + percentText(physical) +
             "%)",
         clampedFraction(physical / 100), accentColor},
        {dovuText("Virtual RAM Area (Swap + DovuRAM)", "Sanal RAM Alanı (Swap + DovuRAM)", std::nullopt, l),
         virtualText, clampedFraction(virtualPercent / 100), statusColor()},
    };
}

std::vector<DovuVirtualMemoryGaugeCard::Stat> DovuVirtualMemoryGaugeCard::stats() const {
    const auto l = language;
    const auto off = dovuText("Off", "Kapalı", std::nullopt, l);
    std::vector<Stat> stats;

    const auto swapLabel = summary.swapFileCount >= 1 ? "Swap (" + std::to_string(summary.swapFileCount) + ")" : "Swap";
    std::optional<std::string> swapDetail;
    if (summary.swapTotalBytes >= 1) {
        const double used = static_cast<double>(summary.swapUsedBytes) / static_cast<double>(summary.swapTotalBytes);
        swapDetail = percentText(used * 100) + "% • " + (summary.swapEncrypted.value_or(false) ? "AES-XTS" : "Plain");
    }
    stats.push_back({swapLabel, bytes(summary.swapUsedBytes) + " / " + bytes(summary.swapTotalBytes), swapDetail,
                     summary.swapUsedBytes < 1 ? DovuGlassTokens::textSecondary : cyan});

    const bool pools = summary.activeDiskPoolCount >= 1;
    stats.push_back({dovuText("mmap Disk Pools", "Disk Bellek Havuzu", std::nullopt, l),
                     pools ? bytes(summary.diskPoolActualDiskBytes) + " / " + bytes(summary.diskPoolVirtualBytes) : off,
                     namesOrNone(summary.diskPoolNames), pools ? violet : DovuGlassTokens::textMuted});

    const bool sparse = summary.mountedSparseDiskCount >= 1;
    stats.push_back(
        {dovuText("Virtual APFS Disk", "Sanal APFS Disk", std::nullopt, l),
         sparse ? bytes(summary.sparseDiskActualBytes) + " / " + bytes(summary.sparseDiskVirtualBytes) : off,
         namesOrNone(summary.sparseDiskNames), sparse ? mint : DovuGlassTokens::textMuted});

    const bool ramDisk = summary.mountedRAMDiskCount >= 1;
    std::optional<std::string> ramDetail = summary.reclaimedFromFrozenBytes >= 1
                                               ? std::optional("↓ " + bytes(summary.reclaimedFromFrozenBytes))
                                               : namesOrNone(summary.ramDiskNames);
    stats.push_back({dovuText("RAM-Disk / Frozen", "RAM-Disk / Donuk", std::nullopt, l),
                     ramDisk
                         ? bytes(summary.ramDiskTotalBytes)
                         : std::to_string(summary.frozenAppCount) + " " + dovuText("frozen", "donuk", std::nullopt, l),
                     ramDetail,
                     summary.mountedRAMDiskCount > 0 || summary.frozenAppCount > 0 ? DovuGlassTokens::warning
                                                                                   : DovuGlassTokens::textMuted});
    return stats;
}

void DovuVirtualMemoryGaugeCard::smartOffload() const {
    if (services != nullptr) {
        triggerSuiteHeadlessCommand(*services, DovuSuiteCommandKind::ramSmartOffload, sourceApp, DovuSuiteApp::dovuRAM,
                                    dovuText("Completed DovuRAM Smart RAM Offload",
                                             "DovuRAM Akıllı RAM Açma tamamlandı", std::nullopt, language),
                                    std::nullopt, onFeedback);
    }
}

void DovuVirtualMemoryGaugeCard::thawAll() const {
    if (services != nullptr) {
        triggerSuiteHeadlessCommand(*services, DovuSuiteCommandKind::ramThawAll, sourceApp, DovuSuiteApp::dovuRAM,
                                    dovuText("Thawed all frozen apps via DovuRAM CLI",
                                             "DovuRAM CLI ile donuk uygulamalar uyandırıldı", std::nullopt, language),
                                    std::nullopt, onFeedback);
    }
}

void DovuVirtualMemoryGaugeCard::openDiskLab() const {
    if (services != nullptr) {
        (void)dispatchSuiteWindowCommand(*services, DovuSuiteCommandKind::ramOpenDiskLab, sourceApp,
                                         DovuSuiteApp::dovuRAM, true, {}, language);
    }
}

View DovuVirtualMemoryGaugeCard::headerTitleBadges() const {
    const auto status = statusColor();
    std::vector<View> items;
    items.push_back(HStack(
        VAlign::center, Spacing{6},
        {
            Symbol("externaldrive.badge.timemachine").foreground(status),
            Text(dovuText("Virtual Memory & DovuRAM Pools", "Sanal Bellek & DovuRAM Havuzları", std::nullopt, language))
                .font(Font::system(15, Weight::bold))
                .foreground(DovuGlassTokens::textPrimary)
                .lineLimit(1),
        }));
    items.push_back(Text(vmActive() ? dovuText("ACTIVE", "AÇIK", std::nullopt, language)
                                    : dovuText("STANDBY", "HAZIR", std::nullopt, language))
                        .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
                        .foreground(status)
                        .padding(Edges::horizontal, 7)
                        .padding(Edges::vertical, 2)
                        .background(Capsule().fill(status.opacity(0.22))));
    if (summary.isDovuRAMRunning) {
        items.push_back(Text("DovuRAM Live")
                            .font(Font::system(9.5, Weight::semibold))
                            .foreground(DovuGlassTokens::success)
                            .padding(Edges::horizontal, 6)
                            .padding(Edges::vertical, 2)
                            .background(Capsule().fill(DovuGlassTokens::success.opacity(0.18))));
    }
    if (summary.totalVirtualAllocatedBytes() >= 1) {
        const auto effective = bytes(summary.totalEffectiveMemoryCapacityBytes());
        items.push_back(Text(dovuText("Effective: " + effective, "Efektif: " + effective, std::nullopt, language))
                            .font(Font::system(9.5, Weight::semibold, FontDesign::monospaced))
                            .foreground(DovuGlassTokens::textSecondary)
                            .padding(Edges::horizontal, 6)
                            .padding(Edges::vertical, 2)
                            .background(Capsule().fill(DovuGlassTokens::surface2)));
    }
    return DovuFlowLayout(7, 5)(std::move(items));
}

View DovuVirtualMemoryGaugeCard::headerActionButtons() const {
    const DovuSuiteApp ram = DovuSuiteApp::dovuRAM;
    if (services == nullptr || !services->availability.isAvailable(ram)) {
        return Group({});
    }
    const auto button = [](std::string title, const char* symbol, bool active, std::function<void()> action) {
        return Button(HStack(VAlign::center, Spacing{4},
                             {Symbol(symbol).font(Font::system(10, Weight::bold)),
                              Text(std::move(title)).font(Font::system(10, Weight::bold))}),
                      std::move(action))
            .buttonStyle(DovuGlassButtonStyle(active))
            .fixedSize();
    };
    std::vector<View> buttons;
    buttons.push_back(button(dovuText("Smart Offload", "Akıllı RAM Aç", std::nullopt, language), "bolt.fill", true,
                             [card = *this] { card.smartOffload(); }));
    if (summary.frozenAppCount >= 1) {
        const auto n = std::to_string(summary.frozenAppCount);
        buttons.push_back(button(dovuText("Thaw (" + n + ")", "Uyandır (" + n + ")", std::nullopt, language),
                                 "sun.max.fill", false, [card = *this] { card.thawAll(); }));
    }
    if (ram.isInstalled(services->workspace)) {
        buttons.push_back(
            button("Disk Lab", "externaldrive.badge.timemachine", false, [card = *this] { card.openDiskLab(); }));
    }
    return HStack(VAlign::center, Spacing{6}, std::move(buttons));
}

View DovuVirtualMemoryGaugeCard::gaugeBar(const Gauge& gauge) const {
    return VStack(HAlign::leading, Spacing{5},
                  {
                      HStack({
                          Text(gauge.title)
                              .font(Font::system(10, Weight::bold))
                              .foreground(DovuGlassTokens::textSecondary),
                          Spacer(),
                          Text(gauge.valueText)
                              .font(Font::system(10.5, Weight::semibold, FontDesign::monospaced))
                              .foreground(DovuGlassTokens::textPrimary),
                      }),
                      GeometryReader([gauge](platform::Size size) {
                          return ZStack(Alignment::leading,
                                        {
                                            Capsule().fill(Color::white.opacity(0.08)),
                                            Capsule()
                                                .fill(LinearGradient{
                                                    Gradient::evenlySpaced({gauge.tint, gauge.tint.opacity(0.55)}),
                                                    UnitPoint::leading, UnitPoint::trailing})
                                                .frame(Width{gaugeFillWidth(gauge.fraction, size.width)}),
                                        })
                              .frame(Width{size.width}, Height{6}, Alignment::leading);
                      }).frame(Height{6}),
                  })
        .frame(Frame::fillWidth(Alignment::leading));
}

View DovuVirtualMemoryGaugeCard::statPill(const Stat& stat) const {
    return VStack(HAlign::leading, Spacing{2},
                  {
                      Text(stat.label).font(Font::system(9.5)).foreground(DovuGlassTokens::textMuted).lineLimit(1),
                      Text(stat.value)
                          .font(Font::system(10.5, Weight::bold, FontDesign::monospaced))
                          .foreground(stat.tint)
                          .lineLimit(1)
                          .minimumScaleFactor(0.8),
                      If(stat.detail && !stat.detail->empty(),
                         [&] {
                             return Text(*stat.detail)
                                 .font(Font::system(9, Weight::regular, FontDesign::monospaced))
                                 .foreground(DovuGlassTokens::textSecondary)
                                 .lineLimit(1)
                                 .truncation(TruncationMode::middle);
                         }),
                  })
        .frame(Frame::fillWidth(Alignment::leading))
        .padding(Edges::horizontal, 9)
        .padding(Edges::vertical, 7)
        .background(RoundedRectangle(8).fill(DovuGlassTokens::surface1));
}

View DovuVirtualMemoryGaugeCard::body() const {
    std::vector<View> gaugeViews;
    for (const auto& gauge : gauges()) {
        gaugeViews.push_back(gaugeBar(gauge));
    }
    std::vector<View> statViews;
    for (const auto& stat : stats()) {
        statViews.push_back(statPill(stat));
    }
    // The actions wrap under the title when the row is too narrow for both.
    const auto header = DovuFlowLayout(8, 8)({headerTitleBadges(), headerActionButtons()});
    return DovuGlassCard{14, 13,
                         VStack(HAlign::leading, Spacing{10},
                                {
                                    header,
                                    LazyVGrid({GridItem::adaptive(256, infinity, 14)}, HAlign::leading, Spacing{10},
                                              LazyContent::of(std::move(gaugeViews))),
                                    LazyVGrid({GridItem::adaptive(155, infinity, 8)}, HAlign::leading, Spacing{8},
                                              LazyContent::of(std::move(statViews))),
                                })}
        .body();
}

} // namespace dovu
