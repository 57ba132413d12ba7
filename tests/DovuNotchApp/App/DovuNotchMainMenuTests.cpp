#include "DovuNotchApp/App/DovuNotchMainMenu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using notch::DovuNotchMainMenu;
using platform::ui::KeyPress;

namespace {

struct MenuFixture {
    MenuFixture() {
        const auto record = [this](std::string name) { return [this, name] { ran.push_back(name); }; };
        actions = {record("preferences"), record("toggle"), record("search"),
                   record("pin"),         record("quit"),   record("close")};
    }
    notch::DovuNotchMainMenuActions actions;
    std::vector<std::string> ran;
};

} // namespace

TEST(DovuNotchMainMenu, hasTheAppEditAndWindowMenusInTheInterfaceLanguage) {
    MenuFixture fixture;
    const auto english = DovuNotchMainMenu::build(dovu::DovuLanguage::en, fixture.actions);
    EXPECT_EQ(english.titles(), (std::vector<std::string>{"DovuNotch", "Edit", "Window"}));
    const auto* app = english.find({"DovuNotch"});
    ASSERT_NE(app, nullptr);
    std::vector<std::string> titles;
    for (const auto& item : app->items) {
        titles.push_back(item.kind == platform::ui::MenuItem::Kind::separator ? "-" : item.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Preferences & Studio…", "-", "Toggle Dynamic Island",
                                                "Search Dovu Apps…", "Toggle Pin Open", "-", "Quit DovuNotch"}));
    EXPECT_EQ(platform::ui::shortcutText(*english.find({"DovuNotch", "Toggle Dynamic Island"})->shortcut),
              "Ctrl+Alt+N");

    const auto turkish = DovuNotchMainMenu::build(dovu::DovuLanguage::tr, fixture.actions);
    EXPECT_EQ(turkish.titles(), (std::vector<std::string>{"DovuNotch", "Düzen", "Pencere"}));
    EXPECT_NE(turkish.find({"DovuNotch", "Ayarlar & Stüdyo…"}), nullptr);
}

TEST(DovuNotchMainMenu, shortcutsRunTheirItems) {
    MenuFixture fixture;
    const auto menu = DovuNotchMainMenu::build(dovu::DovuLanguage::en, fixture.actions);
    struct Row {
        KeyPress key;
        bool taken;
    };
    const std::vector<Row> rows{
        {{",", true}, true},   {{"n", true, false, true}, true},
        {{"f", true}, true},   {{"P", true, true}, true},
        {{"q", true}, true},   {{"w", true}, true},
        {{"c", true}, false},  {{"n", true}, false},
        {{"q", false}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key.key);
        EXPECT_EQ(DovuNotchMainMenu::performShortcut(menu, row.key), row.taken);
    }
    EXPECT_EQ(fixture.ran, (std::vector<std::string>{"preferences", "toggle", "search", "pin", "quit", "close"}));
}
