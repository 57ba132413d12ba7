#include "Platform/UI/Containers/LazyGrids.hpp"

#include "Platform/UI/Containers/LazyLines.hpp"

namespace platform::ui {

View LazyVGrid(std::vector<GridItem> columns, HAlign alignment, Spacing spacing, LazyContent content) {
    return View(std::make_shared<LazyLinesNode>(
        Axis::vertical, std::move(columns), Alignment{alignment, VAlign::center}, spacing.value, std::move(content)));
}

View LazyHGrid(std::vector<GridItem> rows, VAlign alignment, Spacing spacing, LazyContent content) {
    return View(std::make_shared<LazyLinesNode>(Axis::horizontal, std::move(rows), Alignment{HAlign::center, alignment},
                                                spacing.value, std::move(content)));
}

} // namespace platform::ui
