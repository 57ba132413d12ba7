#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsRecords.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <optional>
#include <string>
#include <vector>

namespace dovu {

// The thin capsule of a spending row; the ratio is clamped to 0...1 when drawn.
struct DovuCompactProgressBar {
    double ratio = 0;
    platform::ui::Color tint;

    // The fill's width on a bar `width` points wide: at least 4 points once anything is spent.
    static double fillWidth(double ratio, double width);
    platform::ui::View body() const;
};

// What one spending row reads.
struct DovuSpendRowText {
    bool hasCap = false;
    double effectiveRatio = 0;
    std::string valueText;

    static DovuSpendRowText make(double spent, std::optional<double> cap, std::optional<double> ratio,
                                 DovuLanguage language);
    // danger from 1, warning from 0.8, else success.
    static platform::ui::Color tint(double ratio);
};

// Today's and this month's spending of the app against its caps, and the gateway's warnings.
struct DovuAppBudgetSummaryBlock {
    std::string appName;
    std::optional<DovuAppBudgetStatus> budget;
    std::vector<DovuBudgetWarning> warnings;
    DovuLanguage language = DovuLanguage::en;

    platform::ui::View body() const;
};

} // namespace dovu
