#include "ViruVor/UI/AIAndCreditsViews/DovuAppBudgetSummaryBlock.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuUnicodeText.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsUIFormatter.hpp"

#include <algorithm>
#include <cmath>

namespace dovu {

using namespace platform::ui;

double DovuCompactProgressBar::fillWidth(double ratio, double width) {
    const double clamped = ratio <= 0 ? 0 : std::min(ratio, 1.0);
    if (clamped == 0) {
        return 0;
    }
    return std::max(clamped * width, 4.0);
}

View DovuCompactProgressBar::body() const {
    const double value = ratio;
    const Color fill = tint;
    return GeometryReader([value, fill](platform::Size size) {
               return ZStack(Alignment::leading,
                             {
                                 Capsule().fill(DovuGlassTokens::surface2).frame(Width{size.width}, Height{5}),
                                 Capsule()
                                     .fill(fill)
                                     .frame(Width{fillWidth(value, size.width)}, Height{5})
                                     .testId("progress-fill"),
                             });
           })
        .frame(Height{5});
}

DovuSpendRowText DovuSpendRowText::make(double spent, std::optional<double> cap, std::optional<double> ratio,
                                        DovuLanguage language) {
    DovuSpendRowText row;
    row.hasCap = cap && *cap > 0;
    row.effectiveRatio = ratio ? *ratio : (row.hasCap ? spent / *cap : 0);
    const auto unit = dovuText("cr", "kr", std::nullopt, language);
    const auto spentText = DovuCreditsUIFormatter::formatCredits(spent, language);
    if (row.hasCap) {
        const double percent = std::min(std::round(row.effectiveRatio * 100), 999.0);
        const auto percentText = std::isfinite(percent) && percent > -1e15
                                     ? std::to_string(static_cast<long long>(percent))
                                     : std::string("0");
        row.valueText = spentText + " / " + DovuCreditsUIFormatter::formatCredits(*cap, language) + " " + unit + " (" +
                        percentText + "%)";
    } else {
        row.valueText = spentText + " " + unit + " · " + dovuText("No cap", "Limitsiz", std::nullopt, language);
    }
    return row;
}

Color DovuSpendRowText::tint(double ratio) {
    if (ratio >= 1) {
        return DovuGlassTokens::danger;
    }
    return ratio >= 0.8 ? DovuGlassTokens::warning : DovuGlassTokens::success;
}

namespace {

View spendRow(const std::string& label, double spent, std::optional<double> cap, std::optional<double> ratio,
              DovuLanguage language) {
    const auto row = DovuSpendRowText::make(spent, cap, ratio, language);
    return VStack(
        HAlign::leading, Spacing{4},
        {
            HStack(Spacing{6},
                   {
                       Text(label).font(Font::system(11)).foreground(DovuGlassTokens::textSecondary),
                       Spacer(),
                       Text(row.valueText)
                           .font(Font::system(11, row.hasCap ? Weight::medium : Weight::regular).monospacedDigit())
                           .foreground(row.hasCap ? DovuGlassTokens::textPrimary : DovuGlassTokens::textSecondary),
                   }),
            If(row.hasCap,
               [&] {
                   return DovuCompactProgressBar{row.effectiveRatio, DovuSpendRowText::tint(row.effectiveRatio)}.body();
               }),
        });
}

View warningRow(const DovuBudgetWarning& warning) {
    const bool critical = DovuUnicodeText::lowercased(warning.severity) == "critical";
    const Color colour = critical ? DovuGlassTokens::danger : DovuGlassTokens::warning;
    return HStack(VAlign::top, Spacing{6},
                  {
                      Symbol(critical ? "exclamationmark.octagon.fill" : "exclamationmark.triangle.fill")
                          .font(Font::system(11))
                          .foreground(colour)
                          .padding(Edges::top, 1),
                      Text(warning.message)
                          .font(Font::system(11))
                          .foreground(DovuGlassTokens::textPrimary)
                          .fixedSize(Axes::vertical),
                      Spacer(0),
                  })
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 6)
        .background(RoundedRectangle(8).fill(colour.opacity(0.14)))
        .overlay(RoundedRectangle(8).strokeBorder(colour.opacity(0.32), 1));
}

} // namespace

View DovuAppBudgetSummaryBlock::body() const {
    const auto t = [this](const std::string& en, const std::string& tr) {
        return dovuText(en, tr, std::nullopt, language);
    };
    std::optional<std::pair<std::string, Color>> badge;
    if (budget && budget->exceeded) {
        badge = {t("Cap Reached", "Limit Doldu"), DovuGlassTokens::danger};
    } else if (budget && budget->nearLimit) {
        badge = {t("Near Cap", "Limite Yakın"), DovuGlassTokens::warning};
    }
    std::vector<View> items;
    items.push_back(HStack(Spacing{6}, {
                                           Symbol("gauge.with.dots.needle.33percent")
                                               .font(Font::system(11, Weight::semibold))
                                               .foreground(DovuGlassTokens::textSecondary),
                                           Text(t(appName + " Spending", appName + " Harcaması"))
                                               .font(Font::system(11.5, Weight::semibold))
                                               .foreground(DovuGlassTokens::textPrimary),
                                           Spacer(),
                                           If(badge.has_value(),
                                              [&] {
                                                  return Text(badge->first)
                                                      .font(Font::system(10, Weight::semibold))
                                                      .foreground(badge->second)
                                                      .padding(Edges::horizontal, 6)
                                                      .padding(Edges::vertical, 2)
                                                      .background(Capsule().fill(badge->second.opacity(0.16)));
                                              }),
                                       }));
    if (budget) {
        items.push_back(spendRow(t("Today", "Bugün"), budget->spentTodayCredits, budget->dailyLimitCredits,
                                 budget->dailyRatio, language));
        items.push_back(spendRow(t("This Month", "Bu Ay"), budget->spentMonthCredits, budget->monthlyLimitCredits,
                                 budget->monthlyRatio, language));
    } else {
        items.push_back(Text(t("No spending cap configured for " + appName + " yet.",
                               appName + " için henüz harcama limiti tanımlanmadı."))
                            .font(Font::system(11))
                            .foreground(DovuGlassTokens::textMuted));
    }
    if (!warnings.empty()) {
        items.push_back(VStack(HAlign::leading, Spacing{5},
                               {ForEach(
                                   warnings, [](const DovuBudgetWarning& warning) { return warning.id(); },
                                   [](const DovuBudgetWarning& warning) { return warningRow(warning); })}));
    }
    return VStack(HAlign::leading, Spacing{8}, std::move(items));
}

} // namespace dovu
