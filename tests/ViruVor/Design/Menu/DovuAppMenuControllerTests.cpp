#include "ViruVor/Design/Menu/DovuAppKitLauncher.hpp"
#include "ViruVor/Design/Menu/DovuAppMenuController.hpp"

#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/Controls/MenuPresenter.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "fakes/FakeApplicationCommands.hpp"
#include "fakes/FakeTextSystem.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using platform::ui::Menu;
using platform::ui::MenuItem;
using platform::ui::StandardCommand;

std::vector<std::string> titles(const MenuItem& menu) {
    return Menu{menu.items}.titles();
}

std::string shortcutOf(const Menu& menu, const std::vector<std::string_view>& path) {
    const MenuItem* item = menu.find(path);
    return item != nullptr && item->shortcut ? platform::ui::shortcutText(*item->shortcut) : "";
}

class MenuControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous =
            platform::UserDefaults::replaceStandard(std::make_shared<platform::UserDefaults>(m_folder / "prefs.json"));
        m_environment.set("XDG_DATA_HOME", (m_folder / "data").string())
            .set("LANGUAGE", "en_US")
            .set("LC_ALL", std::nullopt)
            .set("LC_MESSAGES", std::nullopt)
            .set("LANG", std::nullopt);
    }
    void TearDown() override { platform::UserDefaults::replaceStandard(m_previous); }

    DovuAppMenuConfiguration configuration() {
        DovuAppMenuConfiguration result;
        result.appName = "Demo";
        result.language = [this] { return language; };
        return result;
    }

    DovuLanguage language = DovuLanguage::en;
    fakes::FakeApplicationCommands commands;
    testing_support::TemporaryDirectory m_folder;
    testing_support::ScopedEnvironment m_environment;
    std::shared_ptr<platform::UserDefaults> m_previous;
};

TEST_F(MenuControllerTest, MenuBarHoldsFileOnlyWithItemsAndCustomMenusBeforeWindow) {
    auto plain = configuration();
    plain.customMenus = {DovuCustomMenu("Canvas", {})};
    EXPECT_EQ(DovuAppMenuController(plain, commands).mainMenu().titles(),
              (std::vector<std::string>{"Demo", "Edit", "Canvas", "Window"}));

    auto withFile = plain;
    withFile.fileMenuItems = {DovuMenuElement::item([] { return "New"; }, "n", DovuMenuModifiers::commandKey(), [] {})};
    EXPECT_EQ(DovuAppMenuController(withFile, commands).mainMenu().titles(),
              (std::vector<std::string>{"Demo", "File", "Edit", "Canvas", "Window"}));
}

TEST_F(MenuControllerTest, StandardMenusInOrderWithTheirShortcuts) {
    int settingsOpened = 0;
    auto config = configuration();
    config.onOpenSettings = [&] { ++settingsOpened; };
    config.closeWindowKeyEquivalent = "w";
    const DovuAppMenuController controller(config, commands);
    const Menu menu = controller.mainMenu();

    EXPECT_EQ(titles(*menu.find({"Demo"})),
              (std::vector<std::string>{"Settings\u2026", "-", "Send Feedback & Ideas\u2026", "-", "Hide Demo",
                                        "Hide Others", "Show All", "-", "Quit Demo"}));
    EXPECT_EQ(titles(*menu.find({"Edit"})),
              (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All"}));
    EXPECT_EQ(titles(*menu.find({"Window"})),
              (std::vector<std::string>{"Minimize", "Close Window", "-", "Bring All to Front"}));

    struct Row {
        std::vector<std::string_view> path;
        std::string shortcut;
    };
    const Row rows[] = {
        {{"Demo", "Settings\u2026"}, "Ctrl+,"},  {{"Demo", "Hide Demo"}, "Ctrl+H"},
        {{"Demo", "Hide Others"}, "Ctrl+Alt+H"}, {{"Demo", "Show All"}, ""},
        {{"Demo", "Quit Demo"}, "Ctrl+Q"},       {{"Edit", "Redo"}, "Ctrl+Shift+Z"},
        {{"Window", "Minimize"}, "Ctrl+M"},      {{"Window", "Close Window"}, "Ctrl+W"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path.back()));
        EXPECT_EQ(shortcutOf(menu, row.path), row.shortcut);
    }
    EXPECT_TRUE(menu.trigger({"Demo", "Settings\u2026"}));
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(MenuControllerTest, StandardItemsSendTheirCommands) {
    const DovuAppMenuController controller(configuration(), commands);
    const Menu menu = controller.mainMenu();
    struct Row {
        std::vector<std::string_view> path;
        StandardCommand command;
    };
    const Row rows[] = {
        {{"Demo", "Hide Demo"}, StandardCommand::hideApplication},
        {{"Demo", "Hide Others"}, StandardCommand::hideOtherApplications},
        {{"Demo", "Show All"}, StandardCommand::unhideAllApplications},
        {{"Demo", "Quit Demo"}, StandardCommand::terminate},
        {{"Edit", "Undo"}, StandardCommand::undo},
        {{"Edit", "Redo"}, StandardCommand::redo},
        {{"Edit", "Cut"}, StandardCommand::cut},
        {{"Edit", "Copy"}, StandardCommand::copy},
        {{"Edit", "Paste"}, StandardCommand::paste},
        {{"Edit", "Select All"}, StandardCommand::selectAll},
        {{"Window", "Minimize"}, StandardCommand::minimizeWindow},
        {{"Window", "Close Window"}, StandardCommand::closeWindow},
        {{"Window", "Bring All to Front"}, StandardCommand::bringAllToFront},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.path.back()));
        commands.performed.clear();
        EXPECT_TRUE(menu.trigger(row.path));
        EXPECT_EQ(commands.performed, std::vector<StandardCommand>{row.command});
    }
}

TEST_F(MenuControllerTest, WithoutSettingsTheAppMenuOpensWithFeedback) {
    std::vector<std::string> opened;
    auto config = configuration();
    config.settingsTitle = [] { return "Never"; };
    config.openFeedbackForm = [&](const std::string& app, const DovuAppVersion& version, DovuLanguage chosen) {
        opened.push_back(app + " " + version.shortVersion + " " + std::string(chosen.rawValue()));
    };
    config.version = [] { return DovuAppVersion{"2.1", "40"}; };
    language = DovuLanguage::de;
    const DovuAppMenuController controller(config, commands);
    const Menu menu = controller.mainMenu();
    EXPECT_EQ(titles(*menu.find({"Demo"})).front(), "Send Feedback & Ideas\u2026");
    EXPECT_TRUE(menu.trigger({"Demo", "Send Feedback & Ideas\u2026"}));
    EXPECT_EQ(opened, std::vector<std::string>{"Demo 2.1 de"});
}

TEST_F(MenuControllerTest, EmptyKeyEquivalentGivesNoShortcutWhateverTheModifiers) {
    auto config = configuration();
    config.closeWindowKeyEquivalent = "";
    config.closeWindowModifiers = {.command = true, .shift = true};
    config.customMenus = {DovuCustomMenu(
        "Tools", {DovuMenuElement::item([] { return "Plain"; }, "", {.command = true, .option = true}, [] {})})};
    const Menu menu = DovuAppMenuController(config, commands).mainMenu();
    EXPECT_FALSE(menu.find({"Window", "Close Window"})->shortcut);
    EXPECT_FALSE(menu.find({"Tools", "Plain"})->shortcut);
}

TEST_F(MenuControllerTest, EditOverridesAreChosenPerCommand) {
    int copied = 0;
    auto config = configuration();
    config.editOverrides = DovuEditMenuOverrides{.copy = [&] { ++copied; }};
    const Menu menu = DovuAppMenuController(config, commands).mainMenu();
    EXPECT_TRUE(menu.trigger({"Edit", "Copy"}));
    EXPECT_EQ(copied, 1);
    EXPECT_TRUE(commands.performed.empty());
    EXPECT_TRUE(menu.trigger({"Edit", "Paste"}));
    EXPECT_EQ(commands.performed, std::vector<StandardCommand>{StandardCommand::paste});
    EXPECT_EQ(menu.find({"Edit", "Duplicate"}), nullptr);

    commands.textInputFocused = true;
    EXPECT_TRUE(menu.trigger({"Edit", "Copy"}));
    EXPECT_EQ(copied, 1) << "a text field being edited gets the standard command";
    EXPECT_EQ(commands.performed.back(), StandardCommand::copy);
}

TEST_F(MenuControllerTest, UndoOverrideFollowsCanUndoUnlessTextIsEdited) {
    int undone = 0;
    int duplicated = 0;
    auto config = configuration();
    config.editOverrides = DovuEditMenuOverrides{
        .undo = [&] { ++undone; }, .canUndo = [] { return false; }, .duplicate = [&] { ++duplicated; }};
    const DovuAppMenuController controller(config, commands);
    EXPECT_FALSE(controller.mainMenu().find({"Edit", "Undo"})->enabled);

    commands.textInputFocused = true;
    const Menu editing = controller.mainMenu();
    EXPECT_TRUE(editing.find({"Edit", "Undo"})->enabled);
    EXPECT_TRUE(editing.trigger({"Edit", "Undo"}));
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(commands.performed, std::vector<StandardCommand>{StandardCommand::undo});
    EXPECT_TRUE(editing.trigger({"Edit", "Duplicate"}));
    EXPECT_EQ(duplicated, 1) << "duplicate is never handed to the text field";
}

TEST_F(MenuControllerTest, HiddenEnabledAndEditingStatesAreAskedEachTimeTheMenuOpens) {
    bool hidden = true;
    bool enabled = false;
    int built = 0;
    auto config = configuration();
    config.customMenus = {DovuCustomMenu(
        [this] { return language == DovuLanguage::tr ? std::string("Araçlar") : std::string("Tools"); },
        {
            DovuMenuElement::item([] { return "Secret"; }, "", {}, [] {}, {}, [&] { return hidden; }),
            DovuMenuElement::divider([&] { return hidden; }),
            DovuMenuElement::item([] { return "Gated"; }, "", {}, [] {}, [&] { return enabled; }),
            DovuMenuElement::item([] { return "Typing"; }, "k", DovuMenuModifiers::commandKey(), [] {}, {}, {}, true),
            DovuMenuElement::submenu([] { return "Recent"; },
                                     [&] {
                                         ++built;
                                         return std::vector{DovuMenuElement::item(
                                             [&] { return "File " + std::to_string(built); }, "", {}, [] {})};
                                     }),
        })};
    const DovuAppMenuController controller(config, commands);
    Menu menu = controller.mainMenu();
    EXPECT_EQ(titles(*menu.find({"Tools"})), (std::vector<std::string>{"Gated", "Typing", "Recent"}));
    EXPECT_FALSE(menu.find({"Tools", "Gated"})->enabled);
    EXPECT_TRUE(menu.find({"Tools", "Typing"})->enabled);
    EXPECT_NE(menu.find({"Tools", "Recent", "File 1"}), nullptr);

    hidden = false;
    enabled = true;
    commands.textInputFocused = true;
    language = DovuLanguage::tr;
    menu = controller.mainMenu();
    EXPECT_EQ(menu.titles(), (std::vector<std::string>{"Demo", "Düzen", "Araçlar", "Pencere"}));
    EXPECT_EQ(titles(*menu.find({"Araçlar"})), (std::vector<std::string>{"Secret", "-", "Gated", "Typing", "Recent"}));
    EXPECT_TRUE(menu.find({"Araçlar", "Gated"})->enabled);
    EXPECT_FALSE(menu.find({"Araçlar", "Typing"})->enabled);
    EXPECT_NE(menu.find({"Araçlar", "Recent", "File 2"}), nullptr);
    EXPECT_NE(menu.find({"Demo", "Demo Uygulamasından Çık"}), nullptr);
}

TEST_F(MenuControllerTest, ShortcutsRunEnabledItemsFromAnyWindow) {
    int saved = 0;
    bool canSave = true;
    auto config = configuration();
    config.fileMenuItems = {DovuMenuElement::item([] { return "Save"; }, "s", DovuMenuModifiers::commandKey(),
                                                  [&] { ++saved; }, [&] { return canSave; })};
    const DovuAppMenuController controller(config, commands);
    EXPECT_TRUE(controller.performShortcut({.key = "q", .control = true}));
    EXPECT_TRUE(controller.performShortcut({.key = "z", .control = true, .shift = true}));
    EXPECT_EQ(commands.performed, (std::vector{StandardCommand::terminate, StandardCommand::redo}));
    EXPECT_FALSE(controller.performShortcut({.key = "q"}));

    EXPECT_TRUE(controller.performShortcut({.key = "s", .control = true}));
    canSave = false;
    EXPECT_FALSE(controller.performShortcut({.key = "s", .control = true}));
    EXPECT_EQ(saved, 1);
}

TEST_F(MenuControllerTest, SystemLanguageEntryStoresSystemAndTicksFirst) {
    DovuLanguage::setCurrent(DovuLanguage::de);
    std::vector<DovuLanguage> selected;
    auto config = configuration();
    config.customMenus = {DovuCustomMenu(
        "View", {DovuMenuElement::languageSubmenu([] { return DovuLanguage::current(); },
                                                  [&](DovuLanguage chosen) { selected.push_back(chosen); })})};
    const DovuAppMenuController controller(config, commands);

    const Menu before = controller.mainMenu();
    const auto* languages = before.find({"View", "Language"});
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->items.size(), 2 + DovuLanguage::count);
    EXPECT_EQ(languages->items[1].kind, MenuItem::Kind::separator);
    EXPECT_EQ(before.find({"View", "Language", "\u2713 " + DovuLanguage(DovuLanguage::de).displayName()}) != nullptr,
              true);
    languages->items.front().action();

    EXPECT_EQ(DovuLanguage::storedPreferenceCode(), "system");
    EXPECT_EQ(selected, std::vector<DovuLanguage>{DovuLanguage::en});
    const Menu after = controller.mainMenu();
    const auto& entries = after.find({"View", "Language"})->items;
    EXPECT_EQ(entries.front().title, "\u2713 System Language (English)");
    for (std::size_t i = 2; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].title.rfind("\u2713", 0), std::string::npos) << entries[i].title;
    }
}

TEST_F(MenuControllerTest, MenuButtonOpensTheWholeMainMenu) {
    const DovuAppMenuController controller(configuration(), commands);
    std::vector<Menu> opened;
    platform::ui::EnvironmentValues environment;
    environment.set(
        platform::ui::menuPresenterKey,
        platform::ui::MenuPresenter([&](const Menu& menu, const platform::Rect&) { opened.push_back(menu); }));
    const platform::ui::test::FakeTextSystem fakeText;
    const auto tree = platform::ui::layout(dovuMainMenuButton(controller), {40, 40}, fakeText, environment);
    EXPECT_TRUE(tree.tap({20, 20}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().titles(), (std::vector<std::string>{"Demo", "Edit", "Window"}));
}

class RecordingDelegate final : public DovuApplicationDelegate {
public:
    explicit RecordingDelegate(int& launches) : m_launches(launches) {}
    void applicationDidFinishLaunching() override { ++m_launches; }
    bool applicationShouldHandleReopen(bool) override { return true; }

private:
    int& m_launches;
};

TEST_F(MenuControllerTest, LauncherKeepsMenuAndDelegateAndFinishesLaunchingInTheLoop) {
    platform::ManualMainQueue queue;
    int launches = 0;
    int launchesBeforeLoop = -1;
    commands.duringEventLoop.push_back([&] {
        launchesBeforeLoop = launches;
        queue.drain();
    });
    EXPECT_EQ(DovuAppKitLauncher::run(std::make_unique<RecordingDelegate>(launches), configuration(), commands, queue),
              0);
    EXPECT_EQ(launchesBeforeLoop, 0);
    EXPECT_EQ(launches, 1);
    ASSERT_NE(DovuAppKitLauncher::menuController(), nullptr);
    EXPECT_NE(DovuAppKitLauncher::delegate(), nullptr);
    ASSERT_TRUE(commands.shortcutHandler);
    EXPECT_TRUE(commands.shortcutHandler({.key = "m", .control = true}));
    EXPECT_EQ(commands.performed, std::vector<StandardCommand>{StandardCommand::minimizeWindow});
}

} // namespace
} // namespace dovu
