#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

TEST(Slider, reportsValuesDuringTheDragAndAtItsEnd) {
    std::vector<double> values;
    double value = 0.5;
    Interaction interaction;
    const auto build = [&] { return Slider(value, [&](double next) { values.push_back(next); }).frame(Width{214}); };
    const LayoutTree tree = layout(build(), {214, 18}, fakeText, interaction.environment());
    // The thumb (14 wide) travels over 200 points: x = 7 is the lower end, x = 207 the upper.
    interaction.pointerPressed(tree, {107, 9});
    interaction.pointerMoved(tree, Point{157, 9});
    interaction.pointerMoved(tree, Point{400, 9});
    EXPECT_TRUE(interaction.pointerReleased(tree, {7, 9}));
    EXPECT_EQ(values, (std::vector<double>{0.5, 0.75, 1.0, 0.0}));
}

TEST(Slider, snapsToItsStepAndPlacesTheThumbByValue) {
    std::vector<double> values;
    Interaction interaction;
    const View slider = Slider(25, [&](double next) { values.push_back(next); }, {0, 100, 10}).frame(Width{214});
    const LayoutTree tree = layout(slider, {214, 18}, fakeText, interaction.environment());
    EXPECT_DOUBLE_EQ(tree.find(TestId{"sliderThumb"}).frame().x, 50);
    interaction.pointerPressed(tree, {7 + 200 * 0.33, 9});
    interaction.pointerCancelled();
    EXPECT_EQ(values, (std::vector<double>{30, 30}));
}

TEST(Toggle, aClickAnywhereOnTheRowReportsTheFlippedValue) {
    for (const ToggleStyle style : {ToggleStyle::switchStyle, ToggleStyle::checkbox}) {
        SCOPED_TRACE(style == ToggleStyle::switchStyle ? "switch" : "checkbox");
        std::vector<bool> reported;
        bool isOn = false;
        const auto build = [&] {
            return Toggle(
                       Text("Launch at login"), isOn, [&](bool next) { reported.push_back(next); }, style)
                .frame(Width{200});
        };
        LayoutTree tree = layout(build(), {200, 20}, fakeText);
        EXPECT_TRUE(tree.find(TestId{"toggleOff"}));
        EXPECT_TRUE(tree.tap({100, 10}));
        isOn = true;
        tree = layout(build(), {200, 20}, fakeText);
        EXPECT_TRUE(tree.find(TestId{"toggleOn"}));
        EXPECT_TRUE(tree.tap(tree.findText("Launch at login").frame().center()));
        EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    }
}

TEST(ProgressView, determinateBarsFillTheirFractionAndSpinnersTakeTheirSize) {
    struct Row {
        const char* name;
        std::optional<double> fraction;
        ControlSize size;
        const char* id;
        Size expected;
    };
    for (const Row& row : {Row{"half", 0.5, ControlSize::regular, "progressFill", {100, 6}},
                           Row{"overfull", 1.5, ControlSize::small, "progressFill", {200, 4}},
                           Row{"miniSpinner", std::nullopt, ControlSize::mini, "progressSpinner", {10, 10}},
                           Row{"regularSpinner", std::nullopt, ControlSize::regular, "progressSpinner", {32, 32}}}) {
        SCOPED_TRACE(row.name);
        const LayoutTree tree = layout(ProgressView(row.fraction, row.size), {200, 40}, fakeText);
        EXPECT_EQ(tree.find(TestId{row.id}).frame().size(), row.expected);
    }
}

// A small demo of the controls; DOVU_SNAPSHOT_DIR keeps the PNG for looking.
TEST(ControlsDemo, rendersToPng) {
    const View demo =
        VStack(HAlign::leading, Spacing{10},
               {
                   Toggle(Text("Launch at login"), true, nullptr),
                   Toggle(Text("Show in menu bar"), false, nullptr),
                   Toggle(Text("Compact header"), true, nullptr, ToggleStyle::checkbox),
                   Slider(0.35, nullptr),
                   HStack(Spacing{10}, {ProgressView(0.6, ControlSize::small),
                                        ProgressView(std::nullopt, ControlSize::small, 0.25)}),
                   Picker<int>("", {{0, "Minimal"}, {1, "Standard"}}, 1, nullptr, PickerStyle::segmented)
                       .frame(Width{200}),
                   HStack(Spacing{10}, {Picker<int>("Keep", {{24, "1 day"}}, 24, nullptr).frame(Width{130}),
                                        MenuButton(Text("EN"), Menu{})}),
                   Link("Privacy Policy", "https://example.org/privacy"),
                   Button(Text("Reset")
                              .padding(Edges::horizontal, 10)
                              .padding(Edges::vertical, 4)
                              .background(Capsule().fill(Color::white.opacity(0.12))),
                          [] {}),
               })
            .font(Font::system(12))
            .padding(14)
            .frame(Width{260})
            .background(Color::hex(0x0C1F2B));
    // Shift-Tab focuses the last control, so the demo shows the focus ring around Reset.
    Interaction interaction;
    interaction.keyPressed(layout(demo, {260, 290}, interaction.environment()), KeyPress{"tab", false, true});
    const LayoutTree focused = layout(demo, {260, 290}, interaction.environment());
    EXPECT_NEAR(focused.find(TestId{"focusRing"}).frame().center().y, focused.findText("Reset").frame().center().y, 1);
    const Bitmap image = renderToImage(demo, {260, 290}, 2, interaction.environment());
    EXPECT_EQ(image.width(), 520);
    if (const char* folder = std::getenv("DOVU_SNAPSHOT_DIR")) {
        EXPECT_TRUE(writePng(image, std::string(folder) + "/controls-demo.png"));
    }
}

} // namespace
} // namespace platform::ui
