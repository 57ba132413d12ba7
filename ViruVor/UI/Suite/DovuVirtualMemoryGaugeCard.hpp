#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"
#include "ViruVor/System/DovuVirtualMemorySummary.hpp"
#include "ViruVor/UI/Suite/DovuSuiteQuickActionsStrip.hpp"

#include <functional>
#include <optional>
#include <string>

namespace dovu {

// The machine's memory in full (physical, swap, the RAM app's pools and disks, frozen apps)
// with three of the RAM app's actions.
struct DovuVirtualMemoryGaugeCard {
    struct Stat {
        std::string label;
        std::string value;
        std::optional<std::string> detail;
        platform::ui::Color tint;
    };
    struct Gauge {
        std::string title;
        std::string valueText;
        double fraction;
        platform::ui::Color tint;
    };

    DovuVirtualMemorySummary summary;
    DovuLanguage language = DovuLanguage::en;
    platform::ui::Color accentColor;
    DovuSuiteApp sourceApp;
    std::function<void(std::string)> onFeedback;
    DovuSuiteWidgetServices* services = nullptr;

    bool vmActive() const { return summary.isAnyVirtualMemoryActive(); }
    platform::ui::Color statusColor() const;
    std::vector<Gauge> gauges() const;
    std::vector<Stat> stats() const;
    // The bar's fill in a track of that width: none for 0, negative or not-a-number fractions,
    // else at least 4 and never beyond the track.
    static double gaugeFillWidth(double fraction, double trackWidth);

    void smartOffload() const;
    void thawAll() const;
    void openDiskLab() const;

    platform::ui::View body() const;

private:
    platform::ui::View headerTitleBadges() const;
    platform::ui::View headerActionButtons() const;
    platform::ui::View gaugeBar(const Gauge& gauge) const;
    platform::ui::View statPill(const Stat& stat) const;
};

} // namespace dovu
