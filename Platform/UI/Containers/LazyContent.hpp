#pragma once

#include "Platform/UI/Views/Structure.hpp"
#include "Platform/UI/Views/View.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

// The children of a lazy stack or grid, made only when their line comes into view: how many,
// the identity each keeps while it scrolls, and how to build one.
struct LazyContent {
    std::size_t count = 0;
    std::function<std::uint64_t(std::size_t index)> identity;
    std::function<View(std::size_t index)> build;

    // Views already made (a few tiles); groups are spliced in and empty views left out.
    static LazyContent of(std::vector<View> views);
};

// One child per item, keyed by the id the item gives; only the visible ones are ever built.
template <typename Item, typename IdOf, typename Builder>
LazyContent LazyForEach(std::vector<Item> items, IdOf idOf, Builder builder) {
    auto shared = std::make_shared<const std::vector<Item>>(std::move(items));
    return {shared->size(), [shared, idOf](std::size_t index) { return detail::identityOf(idOf((*shared)[index])); },
            [shared, builder](std::size_t index) { return View(builder((*shared)[index])); }};
}

} // namespace platform::ui
