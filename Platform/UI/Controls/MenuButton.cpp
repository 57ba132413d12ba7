#include "Platform/UI/Controls/MenuButton.hpp"

#include "Platform/UI/Controls/MenuPresenter.hpp"
#include "Platform/UI/Views/Content.hpp"
#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/Shape.hpp"
#include "Platform/UI/Views/Stacks.hpp"
#include "Platform/UI/Views/Structure.hpp"

namespace platform::ui {

const EnvironmentKey<MenuPresenter> menuPresenterKey{nullptr};

View MenuButton(View label, Menu menu, MenuIndicator indicator) {
    const View content = HStack(Spacing{3},
                                {
                                    std::move(label),
                                    If(indicator == MenuIndicator::shown,
                                       [] {
                                           return Symbol("chevron.down")
                                               .font(Font::system(8, Weight::bold))
                                               .opacity(0.7)
                                               .testId("menuIndicator");
                                       }),
                                })
                             .contentShape(Rectangle());
    auto open = [menu = std::move(menu)](const Rect& frame, const EnvironmentValues& environment) {
        if (const MenuPresenter& present = environment[menuPresenterKey]) {
            present(menu, frame);
        }
    };
    return View(std::make_shared<ButtonNode>(content, ButtonNode::PlacedAction(std::move(open))))
        .accessibilityRole(AccessibilityRole::popUpButton);
}

} // namespace platform::ui
