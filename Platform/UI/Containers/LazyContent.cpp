#include "Platform/UI/Containers/LazyContent.hpp"

#include "Platform/UI/Views/Node.hpp"

namespace platform::ui {

namespace {

void flatten(const std::vector<View>& views, std::vector<View>& into) {
    for (const View& view : views) {
        if (const auto* group = view.node().groupChildren()) {
            flatten(*group, into);
        } else if (!view.isEmpty()) {
            into.push_back(view);
        }
    }
}

} // namespace

LazyContent LazyContent::of(std::vector<View> views) {
    auto flat = std::make_shared<std::vector<View>>();
    flatten(views, *flat);
    return {flat->size(), [](std::size_t index) { return static_cast<std::uint64_t>(index); },
            [flat](std::size_t index) { return (*flat)[index]; }};
}

} // namespace platform::ui
