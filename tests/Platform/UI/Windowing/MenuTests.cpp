#include "Platform/UI/Windowing/Menu.hpp"
#include "fakes/FakeStatusItem.hpp"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(Menu, findsAndTriggersItemsThroughSubmenusButNotDisabledOnes) {
    std::vector<std::string> ran;
    const auto record = [&](std::string name) { return [&ran, name] { ran.push_back(name); }; };
    const Menu menu{{
        MenuItem::command("Expand Island", record("expand")),
        MenuItem::command("Pin Island Open", record("pin")).checkedIf(true),
        MenuItem::submenu("Open Tab", {MenuItem::command("Shelf", record("shelf")),
                                       MenuItem::command("Music", record("music")).disabled()}),
        MenuItem::separator(),
        MenuItem::command("Quit", record("quit"), KeyboardShortcut{"q", true}),
    }};
    EXPECT_EQ(menu.titles(), (std::vector<std::string>{"Expand Island", "Pin Island Open", "Open Tab", "-", "Quit"}));
    EXPECT_TRUE(menu.find({"Pin Island Open"})->checked);
    EXPECT_TRUE(menu.trigger({"Open Tab", "Shelf"}));
    EXPECT_FALSE(menu.trigger({"Open Tab", "Music"})) << "disabled";
    EXPECT_FALSE(menu.trigger({"Open Tab"})) << "a submenu has no action";
    EXPECT_FALSE(menu.trigger({"Shelf"})) << "not at the top level";
    EXPECT_TRUE(menu.trigger({"Quit"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"shelf", "quit"}));
}

TEST(Menu, showsShortcutsTheLinuxWay) {
    struct Row {
        KeyboardShortcut shortcut;
        const char* text;
    };
    const Row rows[] = {
        {{"q", true}, "Ctrl+Q"},
        {{",", true}, "Ctrl+,"},
        {{"n", true, true, true}, "Ctrl+Alt+Shift+N"},
        {{"return"}, "Return"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(shortcutText(row.shortcut), row.text);
    }
}

TEST(FakeStatusItem, buildsItsMenuWhenOpenedFromTheCurrentState) {
    fakes::FakeStatusItem item;
    bool expanded = false;
    item.onClick = [&] { expanded = !expanded; };
    item.menuProvider = [&] {
        return Menu{{MenuItem::command(expanded ? "Collapse Island" : "Expand Island", [&] { expanded = !expanded; })}};
    };
    EXPECT_EQ(item.openMenu().titles(), std::vector<std::string>{"Expand Island"});
    item.click();
    EXPECT_EQ(item.openMenu().titles(), std::vector<std::string>{"Collapse Island"});
    EXPECT_TRUE(item.openMenu().trigger({"Collapse Island"}));
    EXPECT_FALSE(expanded);
}

} // namespace
} // namespace platform::ui
