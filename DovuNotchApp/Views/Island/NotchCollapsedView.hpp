#pragma once

#include "DovuNotchApp/Views/Island/NotchIslandModel.hpp"
#include "Platform/UI/Views/View.hpp"

#include <optional>
#include <string>

namespace notch {

// The island while collapsed or peeking: two slim wings beside a camera notch, or a pill row
// where there is none, each showing the most urgent thing the view model knows. A click
// anywhere toggles the island open.
struct NotchCollapsedView {
    const NotchIslandModel& model;

    static constexpr double minimumNotchGap = 140;

    platform::ui::View body() const;

private:
    bool isPeek() const { return model.visualState == NotchVisualState::peek; }
    platform::ui::View hardwareNotchLayout() const;
    platform::ui::View floatingPillLayout() const;
    platform::ui::View leftIndicator() const;
    // `shownBeside`: the pill's headline; a text equal to it (for a meeting, its countdown and
    // title as the headline puts them) gives way to the next rule, so the pill never names the
    // same thing twice.
    platform::ui::View rightIndicator(const std::optional<std::string>& shownBeside = std::nullopt) const;
};

} // namespace notch
