#pragma once

#include "Platform/UI/Views/View.hpp"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::ui {

// Views spliced into the enclosing stack; elsewhere they are layered like a ZStack.
View Group(std::vector<View> children);

template <typename Builder>
requires std::invocable<Builder> View If(bool condition, Builder&& builder) {
    return condition ? View(std::forward<Builder>(builder)()) : View();
}

template <typename Then, typename Else>
requires std::invocable<Then> && std::invocable<Else> View If(bool condition, Then&& then, Else&& otherwise) {
    return condition ? View(std::forward<Then>(then)()) : View(std::forward<Else>(otherwise)());
}

namespace detail {
inline std::uint64_t identityOf(const std::string& value) {
    return std::hash<std::string>{}(value);
}
template <typename T>
requires std::is_integral_v<T> || std::is_enum_v<T> std::uint64_t identityOf(T value) {
    return static_cast<std::uint64_t>(value);
}
} // namespace detail

// One view per item, each keyed by the id the item gives, so a view keeps its identity when
// items are inserted or removed around it.
template <typename Items, typename IdOf, typename Builder>
View ForEach(const Items& items, IdOf idOf, Builder builder) {
    std::vector<View> views;
    for (const auto& item : items) {
        views.push_back(View(builder(item)).id(detail::identityOf(idOf(item))));
    }
    return Group(std::move(views));
}

} // namespace platform::ui
