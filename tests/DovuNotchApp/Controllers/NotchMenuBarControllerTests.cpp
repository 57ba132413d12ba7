#include "DovuNotchApp/Controllers/NotchMenuBarController.hpp"

#include "fakes/FakeStatusItem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using notch::NotchStatusIconStyle;
using notch::NotchTab;
using notch::NotchVisualState;

namespace {

class FakeMenuBarModel final : public notch::NotchMenuBarModel {
public:
    bool isEnabled() const override { return enabled; }
    NotchVisualState visualState() const override { return state; }
    bool isPinnedOpen() const override { return pinned; }
    bool hasSuiteCards() const override { return cards; }
    std::optional<bool> mediaIsPlaying() const override { return playing; }
    dovu::DovuLanguage language() const override { return languageValue; }
    NotchTab activeTab() const override { return tab; }
    platform::ChangeSignal& changed() override { return signal; }

    void toggleIsland() override { calls.push_back("toggle"); }
    void togglePin() override { calls.push_back("pin"); }
    void openTab(NotchTab opened) override { calls.push_back("open " + std::string(notch::rawValue(opened))); }
    void setEnabled(bool value) override { calls.push_back(value ? "enable" : "pause"); }

    bool enabled = true;
    NotchVisualState state = NotchVisualState::collapsed;
    bool pinned = false;
    bool cards = false;
    std::optional<bool> playing;
    dovu::DovuLanguage languageValue = dovu::DovuLanguage::en;
    NotchTab tab = NotchTab::suite;
    platform::ChangeSignal signal;
    std::vector<std::string> calls;
};

class MenuBar : public testing::Test {
protected:
    MenuBar()
        : controller({model, item,
                      [this](NotchStatusIconStyle style) {
                          rendered.push_back(style);
                          return platform::ui::Bitmap{};
                      },
                      [this] { ++preferencesOpened; }, [this] { ++quits; }, nullptr}) {}

    FakeMenuBarModel model;
    fakes::FakeStatusItem item;
    std::vector<NotchStatusIconStyle> rendered;
    int preferencesOpened = 0;
    int quits = 0;
    notch::NotchMenuBarController controller;
};

} // namespace

TEST_F(MenuBar, iconHighlightsWhileSomethingGoesOn) {
    struct Row {
        std::string name;
        bool enabled;
        NotchVisualState state;
        bool cards;
        std::optional<bool> playing;
        NotchStatusIconStyle expected;
    };
    const std::vector<Row> rows{
        {"idle", true, NotchVisualState::collapsed, false, std::nullopt, {false, false}},
        {"expanded", true, NotchVisualState::expanded, false, std::nullopt, {true, true}},
        {"liveCards", true, NotchVisualState::collapsed, true, std::nullopt, {true, true}},
        {"playing", true, NotchVisualState::peek, false, true, {true, true}},
        {"paused", true, NotchVisualState::collapsed, false, false, {false, false}},
        {"disabledWithCardsAndMusic", false, NotchVisualState::expanded, true, true, {false, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        model.enabled = row.enabled;
        model.state = row.state;
        model.cards = row.cards;
        model.playing = row.playing;
        model.signal.notify();
        EXPECT_EQ(controller.iconStyle(), row.expected);
        EXPECT_EQ(rendered.back(), row.expected);
        EXPECT_EQ(item.toolTip,
                  row.enabled ? "DovuNotch — Active · Click to toggle (Ctrl+Alt+N)" : "DovuNotch — Paused");
    }
}

TEST_F(MenuBar, rendersTheIconOnlyWhenItsLookChanges) {
    ASSERT_EQ(rendered.size(), 1U);
    EXPECT_TRUE(item.visible);
    model.tab = NotchTab::media;
    model.signal.notify();
    EXPECT_EQ(rendered.size(), 1U);
    model.cards = true;
    model.signal.notify();
    EXPECT_EQ(rendered.size(), 2U);
}

TEST_F(MenuBar, aClickTogglesTheIsland) {
    item.click();
    EXPECT_EQ(model.calls, std::vector<std::string>{"toggle"});
}

TEST_F(MenuBar, theMenuFollowsTheMomentItOpens) {
    using Titles = std::vector<std::string>;
    EXPECT_EQ(item.openMenu().titles(),
              (Titles{"Expand Island (Ctrl+Alt+N)", "Pin Island Open", "Open Tab", "-", "Pause Dynamic Island",
                      "DovuNotch Studio & Preferences…", "-", "Quit DovuNotch"}));
    model.state = NotchVisualState::expanded;
    model.pinned = true;
    model.enabled = false;
    model.tab = NotchTab::shelf;
    const auto menu = item.openMenu();
    EXPECT_EQ(menu.titles(),
              (Titles{"Collapse Island (Ctrl+Alt+N)", "Unpin Island", "Open Tab", "-", "Enable Dynamic Island",
                      "DovuNotch Studio & Preferences…", "-", "Quit DovuNotch"}));
    const auto* tabs = menu.find({"Open Tab"});
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->items.size(), 4U);
    for (const auto& tabItem : tabs->items) {
        EXPECT_EQ(tabItem.checked, tabItem.title == notch::title(NotchTab::shelf, dovu::DovuLanguage::en));
    }
    EXPECT_EQ(platform::ui::shortcutText(*menu.find({"Quit DovuNotch"})->shortcut), "Ctrl+Q");
    EXPECT_EQ(platform::ui::shortcutText(*menu.find({"DovuNotch Studio & Preferences…"})->shortcut), "Ctrl+,");

    EXPECT_TRUE(menu.trigger({"Open Tab", notch::title(NotchTab::media, dovu::DovuLanguage::en)}));
    EXPECT_TRUE(menu.trigger({"Enable Dynamic Island"}));
    EXPECT_TRUE(menu.trigger({"Unpin Island"}));
    EXPECT_TRUE(menu.trigger({"Collapse Island (Ctrl+Alt+N)"}));
    EXPECT_TRUE(menu.trigger({"DovuNotch Studio & Preferences…"}));
    EXPECT_TRUE(menu.trigger({"Quit DovuNotch"}));
    EXPECT_EQ(model.calls, (std::vector<std::string>{"open media", "enable", "pin", "toggle"}));
    EXPECT_EQ(preferencesOpened, 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuBar, speaksTheInterfaceLanguage) {
    model.languageValue = dovu::DovuLanguage::tr;
    model.signal.notify();
    EXPECT_EQ(item.toolTip, "DovuNotch — Aktif · Aç/Kapa için tıklayın (Ctrl+Alt+N)");
    const auto titles = item.openMenu().titles();
    EXPECT_EQ(titles.front(), "Adayı Genişlet (Ctrl+Alt+N)");
    EXPECT_EQ(titles.back(), "DovuNotch'tan Çık");
}

TEST_F(MenuBar, tearDownTakesTheItemOffTheTray) {
    controller.tearDown();
    EXPECT_FALSE(item.visible);
    model.cards = true;
    model.signal.notify();
    EXPECT_EQ(rendered.size(), 1U);
    EXPECT_TRUE(item.openMenu().items.empty());
}
