#pragma once

#include "DovuNotchApp/Views/Island/NotchIslandModel.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <string>

namespace notch {

// The island while expanded: a header (a wing bar flanking the notch and a tab row, or one
// header row on a pill), the search or the active tab's content, and a toast over the bottom.
struct NotchExpandedView {
    const NotchIslandModel& model;

    static constexpr double minimumNotchGap = 168;
    static constexpr double minimumWingBarHeight = 28;

    platform::ui::View body() const;

    // The tab's title, with the short form of the calendar tab on a narrow island.
    std::string compactTabTitle(NotchTab tab) const;
    // The title in its narrow island form.
    std::string shortTabTitle(NotchTab tab) const;
    // The count on a tab's badge; none below 1.
    int badgeCount(NotchTab tab) const;

private:
    platform::ui::View mainColumn() const;
    platform::ui::View header() const;
    platform::ui::View notchWingBar() const;
    platform::ui::View livePill() const;
    platform::ui::View floatingPillHeaderBar() const;
    platform::ui::View contentArea() const;
    platform::ui::View toast() const;

    bool showsAudioMutePill() const;
    platform::ui::View tabStripRow() const;
    platform::ui::View tabPills() const;
    platform::ui::View tabPill(NotchTab tab) const;
    platform::ui::View quickAudioMutePill() const;
    platform::ui::View utilityButtonsRow() const;
    platform::ui::View headerIconButton(std::string symbol, bool active, std::string helpText,
                                        std::function<void()> action) const;
};

} // namespace notch
