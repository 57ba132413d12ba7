#include "Platform/UI/Events/Accessibility.hpp"
#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
                                 Button(Text("orvonotch://expand"), nullptr).help("Click to copy"),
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
        {AccessibilityRole::button, "orvonotch://expand", "", std::nullopt},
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
    // Controls that share a help text stay apart by their own words; the help describes them.
    EXPECT_EQ(elements[2].help, "Click to copy");
    EXPECT_EQ(elements[1].help, "") << "a help that names the control is its label only";

    for (const std::size_t index : {std::size_t{1}, std::size_t{3}, std::size_t{9}}) {
        EXPECT_TRUE(performDefaultAction(tree, elements[index]));
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"pin", "sync", "badge"}));
}

const AccessibilityElement& elementLabelled(const std::vector<AccessibilityElement>& elements,
                                            const std::string& label) {
    for (const AccessibilityElement& element : elements) {
        if (element.label == label) {
            return element;
        }
    }
    static const AccessibilityElement none;
    ADD_FAILURE() << "no element " << label;
    return none;
}

TEST(Accessibility, aSliderCarriesItsNumberAndRangeAndIsSetWithinThemOnItsStep) {
    std::vector<double> set;
    const View form = VStack({
                                 Slider(
                                     460, [&](double value) { set.push_back(value); }, SliderRange{360, 660, 10})
                                     .accessibilityLabel("Width"),
                                 Slider(0.25, nullptr).accessibilityLabel("Fixed"),
                             })
                          .frame(Width{200});
    const LayoutTree tree = layout(form, {200, 100}, fakeText);
    const auto elements = accessibilityElements(tree);
    const AccessibilityElement& width = elementLabelled(elements, "Width");
    ASSERT_TRUE(width.adjustment);
    EXPECT_EQ(width.role, AccessibilityRole::slider);
    EXPECT_EQ(width.value, "33%");
    EXPECT_EQ(width.adjustment->value, 460);
    EXPECT_EQ(width.adjustment->minimum, 360);
    EXPECT_EQ(width.adjustment->maximum, 660);
    EXPECT_EQ(width.adjustment->step, 10);
    EXPECT_TRUE(width.focusable);

    struct Case {
        const char* name;
        double asked;
        std::optional<double> stored;
    };
    const std::vector<Case> cases{
        {"onAStep", 520, 520},
        {"betweenSteps", 523, 520},
        {"belowTheRange", 100, 360},
        {"aboveTheRange", 9000, 660},
        {"notANumber", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set.clear();
        EXPECT_EQ(setAccessibilityValue(width, c.asked), c.stored);
        EXPECT_EQ(set, c.stored ? std::vector<double>{*c.stored} : std::vector<double>{});
    }
    EXPECT_FALSE(setAccessibilityValue(elementLabelled(elements, "Fixed"), 0.5)) << "nobody stores it";
}

TEST(Accessibility, theFocusedControlIsMarkedAndTheChangesBetweenTwoListingsAreNamed) {
    struct Form {
        bool sync = false;
        double volume = 0.2;
        std::string saveTitle = "Save";
        bool showsExtra = false;
    };
    const auto build = [](const Form& form) {
        return VStack({
                          Button(Text(form.saveTitle), [] {}),
                          Toggle(Text("Sync"), form.sync, [](bool) {}),
                          Slider(form.volume, [](double) {}).accessibilityLabel("Volume"),
                          If(form.showsExtra, [] { return Button(Text("Extra"), [] {}); }),
                      })
            .frame(Width{200});
    };
    Interaction interaction;
    const auto listing = [&](const Form& form) {
        return accessibilityElements(layout(build(form), {200, 200}, fakeText, interaction.environment()));
    };
    const Form plain;
    const auto before = listing(plain);
    EXPECT_TRUE(elementLabelled(before, "Save").focusable);
    EXPECT_TRUE(elementLabelled(before, "Sync").focusable);
    EXPECT_FALSE(elementLabelled(before, "Save").focused);

    const auto identityOf = [&](const std::string& label) { return elementLabelled(before, label).identity; };
    struct Case {
        const char* name;
        Form form;
        std::vector<std::uint64_t> valueChanged;
        std::vector<std::uint64_t> checkedChanged;
        std::vector<std::uint64_t> labelChanged;
        std::size_t came;
    };
    const std::vector<Case> cases{
        {"nothing", plain, {}, {}, {}, 0},
        {"toggled", {.sync = true}, {}, {identityOf("Sync")}, {}, 0},
        {"slid", {.volume = 0.6}, {identityOf("Volume")}, {}, {}, 0},
        {"renamed", {.saveTitle = "Save All"}, {}, {}, {identityOf("Save")}, 0},
        {"aControlCame", {.showsExtra = true}, {}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AccessibilityChanges changes = accessibilityChanges(before, listing(c.form));
        EXPECT_EQ(changes.valueChanged, c.valueChanged);
        EXPECT_EQ(changes.checkedChanged, c.checkedChanged);
        EXPECT_EQ(changes.labelChanged, c.labelChanged);
        EXPECT_EQ(changes.came.size(), c.came);
        EXPECT_TRUE(changes.went.empty());
        EXPECT_FALSE(changes.focusMovedTo);
    }
    EXPECT_EQ(accessibilityChanges({}, before).came.size(), before.size());
    const auto withExtra = listing({.showsExtra = true});
    const auto went = accessibilityChanges(withExtra, before);
    ASSERT_EQ(went.went.size(), 1u) << "a control went";
    EXPECT_TRUE(went.came.empty());
    EXPECT_EQ(went.went.front(), accessibilityChanges(before, withExtra).came.front());

    // Tab twice: the keyboard moves to the toggle.
    const LayoutTree tree = layout(build(plain), {200, 200}, fakeText, interaction.environment());
    ASSERT_TRUE(interaction.keyPressed(tree, {"tab"}));
    ASSERT_TRUE(interaction.keyPressed(tree, {"tab"}));
    const auto tabbed = listing(plain);
    EXPECT_TRUE(elementLabelled(tabbed, "Sync").focused);
    EXPECT_FALSE(elementLabelled(tabbed, "Save").focused);
    EXPECT_EQ(accessibilityChanges(before, tabbed).focusMovedTo, identityOf("Sync"));
    EXPECT_FALSE(accessibilityChanges(tabbed, tabbed).focusMovedTo);
}

} // namespace
} // namespace platform::ui
