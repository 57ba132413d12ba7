#include "Platform/UI/Containers/LazyStacks.hpp"

#include "Platform/UI/Containers/LazyLines.hpp"

namespace platform::ui {

View LazyVStack(LazyContent content) {
    return LazyVStack(HAlign::center, Spacing{}, std::move(content));
}

View LazyVStack(HAlign alignment, Spacing spacing, LazyContent content) {
    return View(std::make_shared<LazyLinesNode>(Axis::vertical, std::vector<GridItem>{},
                                                Alignment{alignment, VAlign::center}, spacing.value,
                                                std::move(content)));
}

View LazyHStack(LazyContent content) {
    return LazyHStack(VAlign::center, Spacing{}, std::move(content));
}

View LazyHStack(VAlign alignment, Spacing spacing, LazyContent content) {
    return View(std::make_shared<LazyLinesNode>(Axis::horizontal, std::vector<GridItem>{},
                                                Alignment{HAlign::center, alignment}, spacing.value,
                                                std::move(content)));
}

} // namespace platform::ui
