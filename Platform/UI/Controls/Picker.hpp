#pragma once

#include "Platform/UI/Views/View.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace platform::ui {

enum class PickerStyle {
    // A row of segments, the selected one raised; a click on a segment chooses it.
    segmented,
    // A pop-up button showing the selected title; a click opens a menu of the choices (checked
    // at the selection) through the environment's MenuPresenter.
    menu,
};

template <typename T>
struct PickerChoice {
    T value;
    std::string title;
};

namespace detail {
// `selection` indexes `titles`; none is shown selected when it is nullopt.
View indexPicker(std::string label, std::vector<std::string> titles, std::optional<std::size_t> selection,
                 std::function<void(std::size_t)> onSelect, PickerStyle style);
} // namespace detail

// Shows `label` (none when empty) before the control. The picker keeps no selection of its
// own: choosing reports the choice's value and the caller stores it. A selection that matches
// no choice shows none selected.
template <typename T>
View Picker(std::string label, std::vector<PickerChoice<std::type_identity_t<T>>> choices, const T& selection,
            std::function<void(std::type_identity_t<T>)> onSelect, PickerStyle style = PickerStyle::menu) {
    std::vector<std::string> titles;
    std::optional<std::size_t> selected;
    for (std::size_t index = 0; index < choices.size(); ++index) {
        titles.push_back(choices[index].title);
        if (!selected && choices[index].value == selection) {
            selected = index;
        }
    }
    auto report = [choices = std::move(choices), onSelect = std::move(onSelect)](std::size_t index) {
        if (onSelect && index < choices.size()) {
            onSelect(choices[index].value);
        }
    };
    return detail::indexPicker(std::move(label), std::move(titles), selected, std::move(report), style);
}

} // namespace platform::ui
