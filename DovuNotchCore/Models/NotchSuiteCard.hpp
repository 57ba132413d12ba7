#pragma once

#include "ViruVor/System/DovuLiveActivityTile.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"
#include "ViruVor/System/DovuSuiteCommandKind.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace notch {

// The one command a suite card offers.
struct NotchSuiteQuickAction {
    dovu::DovuSuiteCommandKind commandKind = dovu::DovuSuiteCommandKind::notchToggleExpanded;
    std::string labelEN;
    std::string labelTR;
    std::string symbolName;
    // A command with a window also brings its app forward.
    bool bringToFront = false;

    bool operator==(const NotchSuiteQuickAction&) const = default;
};

// One card of the suite tab; every card speaks for one app and carries its raw value as id.
struct NotchSuiteCard {
    using Tone = dovu::DovuLiveActivityTile::Tone;

    std::string id;
    dovu::DovuSuiteApp app = dovu::DovuSuiteApp::dovuNotch;
    std::string titleEN;
    std::string titleTR;
    std::string primaryMetric;
    std::optional<std::string> secondaryMetric;
    // Fill of the card's bar, 0 to 1; absent means no bar.
    std::optional<double> progress;
    std::string symbolName;
    Tone tone = Tone::neutral;
    // Higher first among cards of the same kind.
    std::int64_t priority = 0;
    // Absent: the card launches its app.
    std::optional<NotchSuiteQuickAction> quickAction;
    // A pinned app that reports nothing; sorts after every live card.
    bool isStandby = false;

    NotchSuiteCard() = default;
    // An absent id becomes the app's raw value, an absent symbol the app's symbol; a given
    // progress is kept in 0...1 (not a number gives 0).
    NotchSuiteCard(std::optional<std::string> id, dovu::DovuSuiteApp app, std::string titleEN, std::string titleTR,
                   std::string primaryMetric, std::optional<std::string> secondaryMetric,
                   std::optional<double> progress, std::optional<std::string> symbolName, Tone tone,
                   std::int64_t priority, std::optional<NotchSuiteQuickAction> quickAction, bool isStandby);

    // Live before standby, then higher priority, then the smaller raw value of the app.
    static bool displayOrder(const NotchSuiteCard& first, const NotchSuiteCard& second);

    bool operator==(const NotchSuiteCard&) const = default;
};

} // namespace notch
