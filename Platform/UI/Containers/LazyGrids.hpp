#pragma once

#include "Platform/UI/Containers/GridItem.hpp"
#include "Platform/UI/Containers/LazyContent.hpp"
#include "Platform/UI/Views/View.hpp"

#include <vector>

namespace platform::ui {

// Cells fill the columns row by row; a row is as tall as its tallest cell and `spacing` apart
// from the next; each cell is aligned in its slot and the columns as a block in the grid. In a
// vertical scroll view only the rows in view are built.
View LazyVGrid(std::vector<GridItem> columns, HAlign alignment, Spacing spacing, LazyContent content);
// The same turned: cells fill the rows column by column.
View LazyHGrid(std::vector<GridItem> rows, VAlign alignment, Spacing spacing, LazyContent content);

} // namespace platform::ui
