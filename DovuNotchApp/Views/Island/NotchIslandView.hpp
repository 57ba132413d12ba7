#pragma once

#include "DovuNotchApp/Views/Island/NotchIslandModel.hpp"
#include "Platform/UI/Views/Shape.hpp"
#include "Platform/UI/Views/View.hpp"

namespace notch {

// The whole island inside the overlay panel: its outline, dark surface and border, holding the
// collapsed island, the expanded island or the drop prompt by visual state. It fills the
// panel, which the host sizes.
struct NotchIslandView {
    const NotchIslandModel& model;

    struct Border {
        platform::ui::Color color;
        double lineWidth = 0;
    };

    // One radius for both top corners, another for both bottom corners.
    struct CornerRadii {
        double top = 0;
        double bottom = 0;
        bool operator==(const CornerRadii&) const = default;
    };

    platform::ui::View body() const;

    CornerRadii cornerRadii() const;
    platform::ui::Shape islandShape() const;
    Border border() const;

private:
    platform::ui::View backgroundSurface() const;
    platform::ui::View borderOverlay() const;
    platform::ui::View contentBody() const;
    platform::ui::View dragTargetView() const;
};

} // namespace notch
