#include "Platform/UI/Controls/Toggle.hpp"

#include "Platform/UI/Views/Button.hpp"
#include "Platform/UI/Views/Content.hpp"
#include "Platform/UI/Views/Shape.hpp"
#include "Platform/UI/Views/Stacks.hpp"
#include "Platform/UI/Views/Structure.hpp"

namespace platform::ui {

namespace {

constexpr Color onColor = Color::hex(0x0A84FF);

View switchIndicator(bool isOn) {
    return ZStack(isOn ? Alignment::trailing : Alignment::leading,
                  {
                      Capsule().fill(isOn ? onColor : Color::white.opacity(0.2)),
                      Circle().fill(Color::white).frame(Width{14}, Height{14}).padding(2),
                  })
        .frame(Width{32}, Height{18});
}

View checkboxIndicator(bool isOn) {
    return ZStack(
               {
                   If(
                       isOn, [] { return View(RoundedRectangle(3).fill(onColor)); },
                       [] { return RoundedRectangle(3).strokeBorder(Color::white.opacity(0.45), 1); }),
                   If(isOn,
                      [] { return Symbol("checkmark").font(Font::system(9, Weight::bold)).foreground(Color::white); }),
               })
        .frame(Width{14}, Height{14});
}

} // namespace

View Toggle(View label, bool isOn, std::function<void(bool)> onChange, ToggleStyle style) {
    const View indicator = (style == ToggleStyle::switchStyle ? switchIndicator(isOn) : checkboxIndicator(isOn))
                               .testId(isOn ? "toggleOn" : "toggleOff");
    const View row = style == ToggleStyle::switchStyle ? HStack(Spacing{8}, {label, Spacer(), indicator})
                                                       : HStack(Spacing{6}, {indicator, label});
    return Button(row.contentShape(Rectangle()),
                  [isOn, onChange] {
                      if (onChange) {
                          onChange(!isOn);
                      }
                  })
        .accessibilityRole(AccessibilityRole::checkBox)
        .accessibilityChecked(isOn);
}

} // namespace platform::ui
