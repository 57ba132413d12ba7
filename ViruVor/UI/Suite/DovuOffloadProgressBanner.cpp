#include "ViruVor/UI/Suite/DovuOffloadProgressBanner.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/UI/Suite/DovuSuiteFigures.hpp"
#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include <array>
#include <cmath>

namespace dovu {

using namespace platform::ui;

namespace {

struct StepTitle {
    const char* en;
    const char* tr;
};

constexpr std::array<StepTitle, 4> stepTitles{{
    {"1. Measure RAM", "1. Bellek Ölçümü"},
    {"2. Freeze Idle Apps", "2. Pasifleri Dondur"},
    {"3. Swap Wave", "3. Swap Dalgası"},
    {"4. Release & Verify", "4. İade & Sonuç"},
}};

} // namespace

Color DovuOffloadProgressBanner::accentColor() const {
    if (progress.isCompletedSummary) {
        return DovuGlassTokens::success;
    }
    if (progress.livePressure == "critical") {
        return DovuGlassTokens::danger;
    }
    if (progress.livePressure == "warning") {
        return DovuGlassTokens::warning;
    }
    return DovuGlassTokens::accentViolet;
}

double DovuOffloadProgressBanner::fraction() const {
    return clampedFraction(progress.fractionCompleted);
}

int DovuOffloadProgressBanner::percentage() const {
    return static_cast<int>(std::round(fraction() * 100));
}

double DovuOffloadProgressBanner::fillWidth(double trackWidth) const {
    const double track = std::max(0.0, finiteOrZero(trackWidth));
    if (fraction() <= 0) {
        return 0;
    }
    return std::min(track, std::max(fraction() * track, 6.0));
}

std::string DovuOffloadProgressBanner::stepBadgeText() const {
    if (progress.isCompletedSummary) {
        return dovuText("DONE", "TAMAMLANDI", std::nullopt, language);
    }
    const auto steps = std::to_string(progress.stepIndex) + "/" + std::to_string(progress.totalSteps);
    return dovuText("STEP " + steps, "ADIM " + steps, std::nullopt, language);
}

DovuOffloadProgressBanner::StepPill DovuOffloadProgressBanner::stepPill(int index) const {
    const bool isStep = index == progress.stepIndex;
    if (progress.isCompletedSummary || index < progress.stepIndex) {
        return {StepState::done, progress.isCompletedSummary && progress.isRunning && isStep};
    }
    if (progress.isRunning && isStep) {
        return {StepState::current, false};
    }
    return {StepState::pending, false};
}

View DovuOffloadProgressBanner::headerRow() const {
    const auto accent = accentColor();
    const auto size = [this](double small, double full) { return compact ? small : full; };
    std::vector<View> row;
    row.push_back(
        progress.isRunning
            ? ProgressView(std::nullopt, ControlSize::small)
            : Symbol("checkmark.seal.fill").font(Font::system(size(12, 14))).foreground(DovuGlassTokens::success));
    row.push_back(Text(stepBadgeText())
                      .font(Font::system(size(9, 9.5), Weight::bold, FontDesign::monospaced))
                      .foreground(accent)
                      .padding(Edges::horizontal, 6)
                      .padding(Edges::vertical, 2)
                      .background(Capsule().fill(accent.opacity(0.24))));
    row.push_back(Text(dovuText(progress.phaseTitleEN, progress.phaseTitleTR, std::nullopt, language))
                      .font(Font::system(size(11, 12.5), Weight::semibold))
                      .foreground(DovuGlassTokens::textPrimary)
                      .lineLimit(1));
    row.push_back(Spacer(4));
    if (progress.isRunning && progress.targetBytes > 0) {
        row.push_back(Text(DovuByteFormatter::format(progress.allocatedBytes) + " / " +
                           DovuByteFormatter::format(progress.targetBytes))
                          .font(Font::system(size(9.5, 10.5), Weight::semibold, FontDesign::monospaced))
                          .foreground(DovuGlassTokens::textSecondary));
    }
    row.push_back(Text(std::to_string(percentage()) + "%")
                      .font(Font::system(size(10.5, 11.5), Weight::bold, FontDesign::monospaced))
                      .foreground(accent));
    if (progress.isRunning && onCancel) {
        row.push_back(Button(Text(dovuText("Cancel", "İptal", std::nullopt, language))
                                 .font(Font::system(size(9.5, 10.5), Weight::semibold)),
                             onCancel)
                          .buttonStyle(DovuGlassButtonStyle(false)));
    } else if (!progress.isRunning && onDismiss) {
        row.push_back(
            Button(Symbol("xmark").font(Font::system(9.5, Weight::bold)).foreground(DovuGlassTokens::textMuted),
                   onDismiss)
                .buttonStyle(plainButtonStyle()));
    }
    return HStack(VAlign::center, Spacing{8}, std::move(row));
}

View DovuOffloadProgressBanner::progressBar() const {
    const auto accent = accentColor();
    const double height = compact ? 5 : 7;
    return GeometryReader([self = *this, accent, height](platform::Size size) {
               return ZStack(Alignment::leading,
                             {
                                 Capsule().fill(Color::white.opacity(0.1)),
                                 Capsule()
                                     .fill(LinearGradient{Gradient::evenlySpaced({accent.opacity(0.75), accent}),
                                                          UnitPoint::leading, UnitPoint::trailing})
                                     .frame(Width{self.fillWidth(size.width)}),
                             })
                   .frame(Width{size.width}, Height{height}, Alignment::leading);
           })
        .frame(Height{height});
}

View DovuOffloadProgressBanner::stepPills() const {
    const auto accent = accentColor();
    std::vector<View> pills;
    for (int index = 1; index <= 4; ++index) {
        const auto pill = stepPill(index);
        const auto& title = stepTitles[static_cast<std::size_t>(index - 1)];
        const Color color = pill.state == StepState::done      ? DovuGlassTokens::success
                            : pill.state == StepState::current ? accent
                                                               : DovuGlassTokens::textMuted;
        const double fill = pill.state == StepState::pending                         ? 0.06
                            : pill.state == StepState::current || pill.isAlsoCurrent ? 0.22
                                                                                     : 0.14;
        const char* symbol = pill.state == StepState::done      ? "checkmark.circle.fill"
                             : pill.state == StepState::current ? "bolt.circle.fill"
                                                                : "circle";
        const auto weight = pill.state == StepState::pending ? Weight::regular : Weight::semibold;
        pills.push_back(HStack(VAlign::center, Spacing{4},
                               {
                                   Symbol(symbol).font(Font::system(9.5)),
                                   Text(dovuText(title.en, title.tr, std::nullopt, language))
                                       .font(Font::system(9.5, weight))
                                       .lineLimit(1),
                               })
                            .foreground(color)
                            .padding(Edges::horizontal, 7)
                            .padding(Edges::vertical, 3)
                            .frame(Frame::fillWidth())
                            .background(Capsule().fill(color.opacity(fill))));
    }
    return LazyVGrid({GridItem::adaptive(135, infinity, 6)}, HAlign::center, Spacing{6},
                     LazyContent::of(std::move(pills)));
}

View DovuOffloadProgressBanner::body() const {
    const auto accent = accentColor();
    const auto detail = dovuText(progress.detailEN, progress.detailTR, std::nullopt, language);
    const auto shape = RoundedRectangle(compact ? 10 : 11);
    return VStack(HAlign::leading, Spacing{compact ? 6.0 : 8.0},
                  {
                      headerRow(),
                      progressBar(),
                      If(!detail.empty(),
                         [&] {
                             return Text(detail)
                                 .font(Font::system(compact ? 9.5 : 10.5, Weight::regular, FontDesign::monospaced))
                                 .foreground(DovuGlassTokens::textSecondary)
                                 .lineLimit(compact ? 2 : 1)
                                 .truncation(TruncationMode::tail);
                         }),
                      If(!compact, [&] { return stepPills(); }),
                  })
        .padding(Edges::horizontal, compact ? 10 : 14)
        .padding(Edges::vertical, compact ? 8 : 10)
        .background(shape.fill(accent.opacity(0.12)).overlay(shape.strokeBorder(accent.opacity(0.4), 1)));
}

} // namespace dovu
