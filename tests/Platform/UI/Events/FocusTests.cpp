#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

// A form of controls; `searchFocused` is the model's flag the search box's focus is bound to.
struct Form {
    std::vector<std::string> ran;
    bool searchFocused = false;
    std::vector<bool> reported;
    bool showsSearch = true;

    View body() {
        const auto run = [this](std::string name) { return [this, name] { ran.push_back(name); }; };
        return VStack(Spacing{4},
                      {
                          Button(Text("Save"), run("save")).testId("save"),
                          Toggle(Text("Sync"), false, nullptr).testId("sync"),
                          Text("Not a control"),
                          Button(Text("Badge"), run("badge")).focusable(false),
                          If(showsSearch,
                             [&] {
                                 return View(Color::white)
                                     .frame(Width{80}, Height{16})
                                     .focusable()
                                     .focused(searchFocused,
                                              [this](bool focused) {
                                                  reported.push_back(focused);
                                                  searchFocused = focused;
                                              })
                                     .testId("search");
                             }),
                      })
            .frame(Width{120});
    }

    LayoutTree layoutWith(Interaction& interaction) {
        LayoutTree tree = layout(body(), {120, 120}, fakeText, interaction.environment());
        if (interaction.adoptFocus(tree)) {
            tree = layout(body(), {120, 120}, fakeText, interaction.environment());
        }
        return tree;
    }
};

bool sameRect(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 && std::abs(a.width - b.width) < 1e-9 &&
           std::abs(a.height - b.height) < 1e-9;
}

// Which control the ring is drawn around.
std::optional<std::string> focusedId(const LayoutTree& tree) {
    const ElementRef ring = tree.find(TestId{"focusRing"});
    if (!ring) {
        return std::nullopt;
    }
    for (const char* id : {"save", "sync", "search"}) {
        if (sameRect(tree.find(TestId{id}).frame(), ring.frame())) {
            return id;
        }
    }
    return "elsewhere";
}

const KeyPress tab{"tab"};
const KeyPress shiftTab{"tab", false, true};
const KeyPress space{"space"};

TEST(Focus, tabMovesThroughTheControlsAroundAndTheRingFollows) {
    Form form;
    Interaction interaction;
    LayoutTree tree = form.layoutWith(interaction);
    EXPECT_EQ(focusedId(tree), std::nullopt);
    EXPECT_FALSE(interaction.keyPressed(tree, space));

    std::vector<std::optional<std::string>> visited;
    for (const KeyPress& key : {tab, tab, tab, tab, shiftTab, shiftTab}) {
        EXPECT_TRUE(interaction.keyPressed(tree, key));
        tree = form.layoutWith(interaction);
        visited.push_back(focusedId(tree));
    }
    EXPECT_EQ(visited, (std::vector<std::optional<std::string>>{"save", "sync", "search", "save", "search", "sync"}));
    EXPECT_EQ(form.reported, (std::vector<bool>{true, false, true, false}));
}

TEST(Focus, spaceRunsTheFocusedControlAndClicksFocusOnlyFocusableViews) {
    Form form;
    Interaction interaction;
    LayoutTree tree = form.layoutWith(interaction);
    interaction.keyPressed(tree, tab);
    EXPECT_TRUE(interaction.keyPressed(tree, space));
    EXPECT_EQ(form.ran, std::vector<std::string>{"save"});

    // A click on a button leaves the focus; one on a focusable view takes it.
    const Point badge = tree.findText("Badge").frame().center();
    interaction.pointerPressed(tree, badge);
    interaction.pointerReleased(tree, badge);
    EXPECT_EQ(form.ran, (std::vector<std::string>{"save", "badge"}));
    EXPECT_EQ(focusedId(form.layoutWith(interaction)), "save");
    interaction.pointerPressed(tree, tree.find(TestId{"search"}).frame().center());
    EXPECT_EQ(focusedId(form.layoutWith(interaction)), "search");
    EXPECT_TRUE(form.searchFocused);
}

TEST(Focus, aBindingMovesTheFocusWhenItsFlagChangesAndAGoneControlDropsIt) {
    Form form;
    Interaction interaction;
    LayoutTree tree = form.layoutWith(interaction);
    interaction.keyPressed(tree, tab);
    tree = form.layoutWith(interaction);

    form.searchFocused = true;
    tree = form.layoutWith(interaction);
    EXPECT_EQ(focusedId(tree), "search");
    EXPECT_TRUE(form.reported.empty());

    form.searchFocused = false;
    tree = form.layoutWith(interaction);
    EXPECT_EQ(focusedId(tree), std::nullopt);

    form.searchFocused = true;
    tree = form.layoutWith(interaction);
    form.showsSearch = false;
    tree = form.layoutWith(interaction);
    EXPECT_EQ(focusedId(tree), std::nullopt);
    EXPECT_FALSE(interaction.state().focused);
}

TEST(Focus, tabReachesSlidersWhoseArrowKeysStepThemAndAClickOnOneLeavesTheFocus) {
    std::vector<double> widths;
    std::vector<double> levels;
    const View form = VStack(Spacing{4},
                             {
                                 Button(Text("Save"), [] {}).testId("save"),
                                 Slider(
                                     460, [&](double value) { widths.push_back(value); }, SliderRange{360, 660, 10})
                                     .testId("width"),
                                 Slider(0.5, [&](double value) { levels.push_back(value); }).testId("level"),
                             })
                          .frame(Width{120});
    Interaction interaction;
    const auto lay = [&] { return layout(form, {120, 120}, fakeText, interaction.environment()); };
    LayoutTree tree = lay();
    ASSERT_TRUE(interaction.keyPressed(tree, tab));
    const auto saveFocused = interaction.state().focused;
    EXPECT_FALSE(interaction.keyPressed(tree, {"right"})) << "a button has no steps";

    // Dragging a slider sets it and leaves the focus on the button, as a click on a button would.
    const Point middle = tree.find(TestId{"width"}).frame().center();
    interaction.pointerPressed(tree, middle);
    interaction.pointerReleased(tree, middle);
    EXPECT_FALSE(widths.empty());
    EXPECT_EQ(interaction.state().focused, saveFocused);
    widths.clear();

    ASSERT_TRUE(interaction.keyPressed(tree, tab));
    tree = lay();
    const ElementRef ring = tree.find(TestId{"focusRing"});
    ASSERT_TRUE(ring);
    EXPECT_TRUE(sameRect(ring.frame(), tree.find(TestId{"width"}).frame()));
    for (const char* key : {"right", "up", "left", "down"}) {
        EXPECT_TRUE(interaction.keyPressed(tree, {key})) << key;
    }
    EXPECT_EQ(widths, (std::vector<double>{470, 470, 450, 450}));

    // Without steps of its own a slider moves by a twentieth of its range.
    ASSERT_TRUE(interaction.keyPressed(tree, tab));
    EXPECT_TRUE(interaction.keyPressed(tree, {"right"}));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_DOUBLE_EQ(levels[0], 0.55);
}

} // namespace
} // namespace platform::ui
