#include "Platform/UI/Events/Accessibility.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

TEST(Accessibility, controlsAreListedWithTheirRoleLabelValueAndStateAndTheirActionRuns) {
    std::vector<std::string> ran;
    const View form = VStack({
                                 Text("Preferences"),
                                 Button(Text("Save"), [&] { ran.push_back("save"); }),
                                 Button(Symbol("pin"), [&] { ran.push_back("pin"); }).help("Pin the island"),
                                 Toggle(Text("Sync"), false, [&](bool) { ran.push_back("sync"); }),
                                 Picker<int>("", {{1, "One"}, {2, "Two"}}, 1, nullptr, PickerStyle::segmented),
                                 Picker<int>("Keep", {{24, "1 day"}}, 24, nullptr),
                                 Slider(0.35, nullptr),
                                 Link("Privacy", "https://example.org"),
                                 Capsule()
                                     .fill(Color::white)
                                     .frame(Width{20}, Height{10})
                                     .onTap([&] { ran.push_back("badge"); })
                                     .accessibilityRole(AccessibilityRole::button)
                                     .accessibilityLabel("Show release notes"),
                                 Button(Text("Hidden"), nullptr).opacity(0),
                             })
                          .frame(Width{200});
    const LayoutTree tree = layout(form, {200, 300}, fakeText);
    struct Expected {
        AccessibilityRole role;
        std::string label;
        std::string value;
        std::optional<bool> checked;
    };
    const std::vector<Expected> expected{
        {AccessibilityRole::button, "Save", "", std::nullopt},
        {AccessibilityRole::button, "Pin the island", "", std::nullopt},
        {AccessibilityRole::checkBox, "Sync", "", false},
        {AccessibilityRole::radioButton, "One", "", true},
        {AccessibilityRole::radioButton, "Two", "", false},
        {AccessibilityRole::popUpButton, "Keep", "1 day", std::nullopt},
        {AccessibilityRole::slider, "", "35%", std::nullopt},
        {AccessibilityRole::link, "Privacy", "", std::nullopt},
        {AccessibilityRole::button, "Show release notes", "", std::nullopt},
    };
    const std::vector<AccessibilityElement> elements = accessibilityElements(tree);
    ASSERT_EQ(elements.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(elements[i].role, expected[i].role);
        EXPECT_EQ(elements[i].label, expected[i].label);
        EXPECT_EQ(elements[i].value, expected[i].value);
        EXPECT_EQ(elements[i].checked, expected[i].checked);
    }
    EXPECT_EQ(elements[0].frame, tree.findText("Save").frame());

    for (const std::size_t index : {std::size_t{1}, std::size_t{2}, std::size_t{8}}) {
        EXPECT_TRUE(performDefaultAction(tree, elements[index]));
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"pin", "sync", "badge"}));
}

} // namespace
} // namespace platform::ui
