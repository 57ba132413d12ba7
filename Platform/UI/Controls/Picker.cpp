#include "Platform/UI/Controls/Picker.hpp"

#include "Platform/UI/Controls/MenuButton.hpp"
#include "Platform/UI/Views/Button.hpp"
#include "Platform/UI/Views/Content.hpp"
#include "Platform/UI/Views/Shape.hpp"
#include "Platform/UI/Views/Stacks.hpp"
#include "Platform/UI/Views/Structure.hpp"

namespace platform::ui {

namespace {

constexpr double controlRadius = 6;

View segment(const std::string& title, bool selected, std::size_t index,
             const std::function<void(std::size_t)>& onSelect) {
    const View label =
        Text(title)
            .lineLimit(1)
            .padding(Edges::horizontal, 8)
            .padding(Edges::vertical, 3)
            .frame(Frame::fillWidth())
            .contentShape(Rectangle())
            .background(If(selected, [] {
                return RoundedRectangle(controlRadius - 1).fill(Color::white.opacity(0.22)).testId("selectedSegment");
            }));
    return Button(label,
                  [onSelect, index] {
                      if (onSelect) {
                          onSelect(index);
                      }
                  })
        .accessibilityRole(AccessibilityRole::radioButton)
        .accessibilityChecked(selected);
}

View segmentedControl(const std::vector<std::string>& titles, std::optional<std::size_t> selection,
                      const std::function<void(std::size_t)>& onSelect) {
    std::vector<View> segments;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        segments.push_back(segment(titles[index], selection == index, index, onSelect));
    }
    return HStack(Spacing{0}, std::move(segments))
        .padding(1)
        .background(RoundedRectangle(controlRadius).fill(Color::white.opacity(0.08)))
        .overlay(RoundedRectangle(controlRadius).strokeBorder(Color::white.opacity(0.14), 0.5).allowsHitTesting(false))
        .testId("segmentedPicker");
}

View popUpControl(const std::string& label, const std::vector<std::string>& titles,
                  std::optional<std::size_t> selection, const std::function<void(std::size_t)>& onSelect) {
    Menu menu;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        menu.items.push_back(MenuItem::command(titles[index], [onSelect, index] {
                                 if (onSelect) {
                                     onSelect(index);
                                 }
                             }).checkedIf(selection == index));
    }
    const std::string shown = selection && *selection < titles.size() ? titles[*selection] : std::string();
    const View content = HStack(Spacing{6},
                                {
                                    Text(shown).lineLimit(1),
                                    Spacer(0),
                                    Symbol("chevron.down").font(Font::system(8, Weight::bold)),
                                })
                             .padding(Edges::horizontal, 8)
                             .padding(Edges::vertical, 3)
                             .frame(Frame::fillWidth())
                             .background(RoundedRectangle(controlRadius).fill(Color::white.opacity(0.1)))
                             .overlay(RoundedRectangle(controlRadius).strokeBorder(Color::white.opacity(0.14), 0.5))
                             .testId("menuPicker");
    const View control = MenuButton(content, std::move(menu), MenuIndicator::hidden).accessibilityValue(shown);
    return label.empty() ? control : control.accessibilityLabel(label);
}

} // namespace

View detail::indexPicker(std::string label, std::vector<std::string> titles, std::optional<std::size_t> selection,
                         std::function<void(std::size_t)> onSelect, PickerStyle style) {
    const View control = style == PickerStyle::segmented ? segmentedControl(titles, selection, onSelect)
                                                         : popUpControl(label, titles, selection, onSelect);
    if (label.empty()) {
        return control;
    }
    return HStack(Spacing{8}, {Text(std::move(label)), control});
}

} // namespace platform::ui
