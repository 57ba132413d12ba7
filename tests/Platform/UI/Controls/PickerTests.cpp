#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

enum class Density { minimal, standard };

const std::vector<PickerChoice<Density>> densities{{Density::minimal, "Minimal"}, {Density::standard, "Standard"}};

// Keeps the menus opened through the environment, as the hosting window would show them.
struct RecordingPresenter {
    std::vector<Menu> menus;
    std::vector<Rect> anchors;

    EnvironmentValues environment() {
        EnvironmentValues values;
        values.set(menuPresenterKey, MenuPresenter([this](const Menu& menu, const Rect& anchor) {
                       menus.push_back(menu);
                       anchors.push_back(anchor);
                   }));
        return values;
    }
};

std::vector<bool> checkMarks(const Menu& menu) {
    std::vector<bool> marks;
    for (const MenuItem& item : menu.items) {
        marks.push_back(item.checked);
    }
    return marks;
}

TEST(SegmentedPicker, sharesItsWidthAndReportsTheClickedSegment) {
    std::vector<Density> chosen;
    const View picker =
        Picker<Density>(
            "", densities, Density::standard, [&](Density value) { chosen.push_back(value); }, PickerStyle::segmented)
            .frame(Width{240});
    const LayoutTree tree = layout(picker, {240, 30}, fakeText);
    const Rect minimal = tree.findText("Minimal").parent().frame();
    EXPECT_EQ(tree.find(TestId{"segmentedPicker"}).frame().width, 240);
    EXPECT_NEAR(tree.find(TestId{"selectedSegment"}).frame().center().x, 180, 1);

    EXPECT_TRUE(tree.tap({30, minimal.center().y}));
    EXPECT_TRUE(tree.tap({200, minimal.center().y}));
    EXPECT_EQ(chosen, (std::vector<Density>{Density::minimal, Density::standard}));
}

TEST(MenuPicker, opensAMenuOfTheChoicesUnderItselfCheckedAtTheSelection) {
    struct Row {
        const char* name;
        int hours;
        std::string shownTitle;
        std::vector<bool> checked;
    };
    const std::vector<PickerChoice<int>> retention{{0, "Never"}, {24, "1 day"}, {168, "1 week"}};
    for (const Row& row :
         {Row{"matching", 24, "1 day", {false, true, false}}, Row{"matchingNone", 5, "", {false, false, false}}}) {
        SCOPED_TRACE(row.name);
        RecordingPresenter presenter;
        std::vector<int> chosen;
        const View picker =
            Picker<int>("", retention, row.hours, [&](int hours) { chosen.push_back(hours); }).frame(Width{130});
        const LayoutTree tree = layout(picker, {130, 24}, fakeText, presenter.environment());
        const ElementRef control = tree.find(TestId{"menuPicker"});
        EXPECT_EQ(control.text(), row.shownTitle);

        ASSERT_TRUE(tree.tap(control.frame().center()));
        ASSERT_EQ(presenter.menus.size(), 1U);
        EXPECT_EQ(presenter.anchors[0], control.frame());
        EXPECT_EQ(presenter.menus[0].titles(), (std::vector<std::string>{"Never", "1 day", "1 week"}));
        EXPECT_EQ(checkMarks(presenter.menus[0]), row.checked);
        EXPECT_TRUE(presenter.menus[0].trigger({"1 week"}));
        EXPECT_EQ(chosen, std::vector<int>{168});
    }
}

TEST(MenuPicker, showsItsLabelBeforeTheControl) {
    const View picker = Picker<Density>("Density", densities, Density::minimal, nullptr);
    const LayoutTree tree = layout(picker, {300, 24}, fakeText);
    EXPECT_LT(tree.findText("Density").frame().maxX(), tree.find(TestId{"menuPicker"}).frame().x);
}

TEST(MenuButton, opensItsMenuUnderTheLabelAndRunsTheChosenItem) {
    RecordingPresenter presenter;
    int copies = 0;
    const Menu menu{{MenuItem::command("Copy", [&] { ++copies; }), MenuItem::separator(),
                     MenuItem::command("Remove", nullptr).disabled()}};
    for (const MenuIndicator indicator : {MenuIndicator::shown, MenuIndicator::hidden}) {
        const LayoutTree tree =
            layout(MenuButton(Text("EN"), menu, indicator), {100, 30}, fakeText, presenter.environment());
        EXPECT_EQ(static_cast<bool>(tree.find(TestId{"menuIndicator"})), indicator == MenuIndicator::shown);
        ASSERT_TRUE(tree.tap(tree.findText("EN").frame().center()));
        EXPECT_EQ(presenter.anchors.back(), tree.root().frame());
    }
    ASSERT_EQ(presenter.menus.size(), 2U);
    EXPECT_EQ(presenter.menus[0].titles(), (std::vector<std::string>{"Copy", "-", "Remove"}));
    EXPECT_TRUE(presenter.menus[0].trigger({"Copy"}));
    EXPECT_FALSE(presenter.menus[0].trigger({"Remove"}));
    EXPECT_EQ(copies, 1);
}

TEST(MenuButton, keepsItsLabelWholeBesideAFixedNeighbour) {
    // With real text widths, what a stack hands out is a sum's remainder a hair short of the ideal.
    const View row = HStack(Spacing{10}, {Text("Keep").frame(Width{130}), MenuButton(Text("EN"), Menu{})});
    const LayoutTree tree = layout(row.font(Font::system(12)), {232, 40});
    const ElementRef label = tree.findText("EN");
    EXPECT_FALSE(label.textLayout()->truncated);
}

TEST(Link, opensItsUrlThroughTheEnvironmentsOpener) {
    std::vector<std::string> opened;
    EnvironmentValues environment;
    environment.set(openUrlKey, OpenUrlAction([&](const std::string& url) { opened.push_back(url); }));
    const View link = Link("Privacy Policy", "https://example.org/privacy");
    const LayoutTree tree = layout(link, {200, 20}, fakeText, environment);
    EXPECT_EQ(tree.findText("Privacy Policy").foregroundColor(), Color::hex(0x0A84FF));
    EXPECT_TRUE(tree.tap(tree.root().frame().center()));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});

    // Without an opener the click is taken and nothing happens.
    EXPECT_TRUE(layout(link, {200, 20}, fakeText).tap({100, 10}));
}

} // namespace
} // namespace platform::ui
