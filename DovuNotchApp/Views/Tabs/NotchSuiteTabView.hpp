#pragma once

#include "DovuNotchApp/Views/Tabs/NotchTabModel.hpp"
#include "Platform/UI/Drawing/Color.hpp"
#include "Platform/UI/Views/View.hpp"

#include <string>

namespace notch {

// The suite tab: a sideways row of the sibling apps' live cards (standard or minimal by
// density) or the hub when there are none, over the quick-launch footer.
struct NotchSuiteTabView {
    NotchTabModel model;

    platform::ui::View body() const;
    platform::ui::View liveCardsGrid() const;
    platform::ui::View standardCardView(const NotchSuiteCard& card) const;
    platform::ui::View minimalCardView(const NotchSuiteCard& card) const;
    platform::ui::View emptySuiteHubView() const;
    platform::ui::View quickLaunchFooter() const;

    bool showsQuickLaunchFooter() const;
    static platform::ui::Color tint(NotchSuiteCard::Tone tone);
    // The title without "Dovu"; the app's raw value when nothing is left.
    std::string shortTitle(const NotchSuiteCard& card) const;
    static std::string secondaryText(const NotchSuiteCard& card);
};

} // namespace notch
