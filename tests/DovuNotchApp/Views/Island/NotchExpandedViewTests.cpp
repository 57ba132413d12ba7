#include "DovuNotchApp/Views/Island/NotchExpandedView.hpp"

#include "DovuNotchApp/Views/Island/IslandTestModel.hpp"
#include "Platform/UI/Views/Nodes.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "support/GuiApplication.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace notch {
namespace {

using namespace platform::ui;
using platform::Rect;
using platform::Size;
using test::islandModel;
using test::laidOut;
using Mode = NotchDisplayMode;
using State = NotchVisualState;
using Tone = NotchSuiteCard::Tone;
namespace tokens = dovu::DovuGlassTokens;
using dovu::DovuSuiteApp;

const Color accent = Color::hex(0x66D9EF);

NotchIslandModel expandedModel(Mode mode = Mode::hardwareNotch, double width = 460) {
    NotchIslandModel model = islandModel(State::expanded, mode);
    model.settings.expandedWidth = width;
    model.geometry = test::islandGeometry(mode, model.settings);
    return model;
}

LayoutTree expandedTree(const NotchIslandModel& model) {
    return laidOut(NotchExpandedView{model}.body(), model.geometry.expandedRect.size());
}

// Placed and drawn: no layout above it left it out.
bool isShown(ElementRef element) {
    for (; element; element = element.parent()) {
        if (element.frame().width < 0) {
            return false;
        }
    }
    return true;
}

// The symbol as drawn, not a form of its view that a layout left out.
ElementRef shownSymbol(const LayoutTree& tree, std::string_view name) {
    return tree.findFirst([name](const Element& element) {
        const auto* symbol = dynamic_cast<const SymbolNode*>(element.node.get());
        return symbol && symbol->name() == name && isShown(ElementRef(&element));
    });
}

TEST(NotchExpandedView, wingBarFlanksTheNotchWithItsMinimums) {
    struct Row {
        const char* name;
        double notchWidth;
        double notchHeight;
        double gap;
        double barHeight;
    };
    for (const Row& row : {Row{"wideNotch", 200, 32, 214, 32}, Row{"smallNotch", 150, 20, 168, 28}}) {
        SCOPED_TRACE(row.name);
        NotchIslandModel model = expandedModel();
        model.geometry.notchRect.width = row.notchWidth;
        model.geometry.notchRect.height = row.notchHeight;
        const auto tree = expandedTree(model);
        const Rect bar = tree.find(TestId{"wingBar"}).frame();
        EXPECT_EQ(bar.y, 0);
        EXPECT_EQ(bar.height, row.barHeight);
        EXPECT_EQ(tree.find(TestId{"wingBarGap"}).frame().width, row.gap);
        EXPECT_DOUBLE_EQ(tree.find(TestId{"headerButton:chevron.up"}).frame().maxX(), bar.maxX());
        EXPECT_TRUE(tree.findText("DovuNotch"));
    }
}

TEST(NotchExpandedView, livePillNeedsALiveCardAndAWideIsland) {
    struct Row {
        const char* name;
        double width;
        std::vector<NotchSuiteCard> cards;
        bool shown;
    };
    const auto live = test::suiteCard(DovuSuiteApp::dovuRAM, "40%");
    const auto standby = test::suiteCard(DovuSuiteApp::dovuMusic, "", Tone::neutral, true);
    const Row rows[] = {
        {"wideWithLiveCard", 430, {live, standby}, true},
        {"narrowWithLiveCard", 429, {live}, false},
        {"wideStandbyOnly", 660, {standby}, false},
        {"wideNoCards", 460, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotchIslandModel model = expandedModel(Mode::hardwareNotch, row.width);
        model.suiteCards = row.cards;
        const auto tree = expandedTree(model);
        const auto pill = tree.find(TestId{"livePill"});
        EXPECT_EQ(bool(pill), row.shown);
        if (row.shown) {
            EXPECT_EQ(pill.text(), "1");
        }
    }
}

TEST(NotchExpandedView, densitySetsSpacingAndPaddingsOfTheColumn) {
    struct Row {
        NotchDensityMode density;
        double side;
        double bottom;
        double spacing;
        double pillTop;
    };
    for (const Row& row :
         {Row{NotchDensityMode::minimal, 12, 10, 7, 8}, Row{NotchDensityMode::standard, 14, 12, 9, 10}}) {
        SCOPED_TRACE(rawValue(row.density).data());
        for (const Mode mode : {Mode::hardwareNotch, Mode::floatingPill}) {
            NotchIslandModel model = expandedModel(mode);
            model.settings.densityMode = row.density;
            const auto tree = expandedTree(model);
            const Rect content = tree.find(TestId{"contentArea"}).frame();
            const Size size = model.geometry.expandedRect.size();
            EXPECT_DOUBLE_EQ(content.minX(), row.side);
            EXPECT_DOUBLE_EQ(content.maxX(), size.width - row.side);
            EXPECT_DOUBLE_EQ(content.maxY(), size.height - row.bottom);
            // The pill's header row is as tall as its round buttons; the notch's tab row as its pills.
            const Rect header = mode == Mode::floatingPill ? tree.find(TestId{"pillHeaderBar"}).frame()
                                                           : tree.find(TestId{"tab:suite"}).frame();
            if (mode == Mode::floatingPill) {
                EXPECT_DOUBLE_EQ(header.minY(), row.pillTop);
            }
            EXPECT_NEAR(content.minY() - header.maxY(), row.spacing, 1e-9);
        }
    }
}

TEST(NotchExpandedView, searchReplacesTheTabsAndOnAPillTheWholeHeader) {
    for (const Mode mode : {Mode::hardwareNotch, Mode::floatingPill}) {
        SCOPED_TRACE(rawValue(mode).data());
        NotchIslandModel model = expandedModel(mode);
        model.isSearchActive = true;
        model.tabContent = [](NotchTab) { return View(Color::clear).testId("tabView"); };
        const auto tree = expandedTree(model);
        EXPECT_FALSE(tree.find(TestId{"tab:suite"}));
        EXPECT_FALSE(tree.find(TestId{"tabView"}));
        EXPECT_TRUE(tree.find(TestId{"searchBar"}));
        const bool notch = mode == Mode::hardwareNotch;
        EXPECT_EQ(bool(tree.find(TestId{"wingBar"})), notch);
        EXPECT_EQ(bool(tree.find(TestId{"headerButton:magnifyingglass"})), notch);
        if (!notch) {
            EXPECT_DOUBLE_EQ(tree.find(TestId{"contentArea"}).frame().minY(), 6 + 7);
        }
    }
}

TEST(NotchExpandedView, contentAreaShowsTheActiveTabsView) {
    std::vector<NotchTab> asked;
    NotchIslandModel model = expandedModel();
    model.activeTab = NotchTab::shelf;
    model.tabContent = [&asked](NotchTab tab) {
        asked.push_back(tab);
        return View(Color::clear).testId("tabView");
    };
    const auto tree = expandedTree(model);
    EXPECT_EQ(asked, std::vector<NotchTab>{NotchTab::shelf});
    EXPECT_EQ(tree.find(TestId{"tabView"}).frame(), tree.find(TestId{"contentArea"}).frame());
}

TEST(NotchExpandedView, toastSitsAtTheBottomCentreOnOneLine) {
    struct Row {
        bool isError;
        const char* symbol;
        Color color;
    };
    for (const Row& row : {Row{true, "exclamationmark.triangle.fill", tokens::warning},
                           Row{false, "checkmark.circle.fill", tokens::success}}) {
        SCOPED_TRACE(row.symbol);
        NotchIslandModel model = expandedModel();
        model.toastMessage = "Copied 3 files to the clipboard and a long tail that cannot fit in the island";
        model.toastIsError = row.isError;
        const auto tree = expandedTree(model);
        const Size size = model.geometry.expandedRect.size();
        const Rect toast = tree.find(TestId{"toast"}).frame();
        EXPECT_DOUBLE_EQ(toast.midX(), size.width / 2);
        EXPECT_DOUBLE_EQ(toast.maxY(), size.height - 6);
        EXPECT_EQ(tree.findText(*model.toastMessage).textLayout()->lines.size(), 1u);
        EXPECT_EQ(tree.findSymbol(row.symbol).foregroundColor(), row.color);
    }
    EXPECT_FALSE(expandedTree(expandedModel()).find(TestId{"toast"}));
}

TEST(NotchExpandedView, tabPillsTitlesPaddingAndLookFollowWidthLanguageAndActiveTab) {
    struct Row {
        const char* name;
        double width;
        dovu::DovuLanguage language;
        std::vector<std::string> titles;
        double sidePadding;
    };
    const Row rows[] = {
        {"wideEnglish", 430, dovu::DovuLanguage::en, {"Suite", "Media", "Shelf", "Meet & Cam"}, 8.5},
        {"narrowEnglish", 429, dovu::DovuLanguage::en, {"Suite", "Media", "Shelf", "Meet"}, 7},
        {"wideTurkish", 500, dovu::DovuLanguage::tr, {"Paket", "Medya", "Raf", "Takvim & Ayna"}, 8.5},
        {"narrowTurkish", 360, dovu::DovuLanguage::tr, {"Paket", "Medya", "Raf", "Takvim"}, 7},
    };
    const NotchTab tabs[] = {NotchTab::suite, NotchTab::media, NotchTab::shelf, NotchTab::mirrorCalendar};
    const char* symbols[] = {"sparkles.rectangle.stack.fill", "music.note", "tray.and.arrow.down.fill", "video.fill"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NotchIslandModel model = expandedModel(Mode::floatingPill, row.width);
        model.language = row.language;
        model.activeTab = NotchTab::media;
        const auto tree = expandedTree(model);
        for (std::size_t index = 0; index < 4; ++index) {
            const auto pill = tree.find(TestId{"tab:" + std::string(rawValue(tabs[index]))});
            ASSERT_TRUE(pill);
            const auto title = tree.findText(row.titles[index]);
            ASSERT_TRUE(title) << row.titles[index];
            const bool active = tabs[index] == NotchTab::media;
            EXPECT_EQ(title.font(), Font::system(10.5, active ? Weight::semibold : Weight::medium));
            EXPECT_EQ(title.foregroundColor(), active ? Color::black.opacity(0.92) : tokens::textSecondary);
            EXPECT_EQ(*pill.fill()->color(), active ? accent : tokens::surface1);
            EXPECT_EQ(*pill.strokeColor()->color(), active ? accent.opacity(0.9) : tokens::borderSubtle);
            const auto symbol = shownSymbol(tree, symbols[index]);
            EXPECT_NEAR(symbol.frame().minX() - pill.frame().minX(), row.sidePadding, 1e-9);
        }
    }
}

TEST(NotchExpandedView, badgesCountLiveCardsAudioAppsAndShelfItemsButNeverTheCalendar) {
    struct Row {
        const char* name;
        bool mixer;
        std::vector<NotchActiveAudioApp> apps;
        std::vector<int> counts;
    };
    const std::vector<NotchActiveAudioApp> two{test::audioApp("Chrome", true, false),
                                               test::audioApp("Zoom", false, false)};
    for (const Row& row :
         {Row{"withMixer", true, two, {1, 2, 3, 0}}, Row{"soundServerWithoutMixer", false, two, {1, 2, 3, 0}},
          Row{"nothingPlays", true, {}, {1, 0, 3, 0}}}) {
        SCOPED_TRACE(row.name);
        NotchIslandModel model = expandedModel();
        model.suiteCards = {test::suiteCard(DovuSuiteApp::dovuRAM, "40%"),
                            test::suiteCard(DovuSuiteApp::dovuMusic, "", Tone::neutral, true)};
        model.isDovuMixerInstalled = row.mixer;
        model.activeAudioApps = row.apps;
        model.shelfItems = {test::shelfItem("a"), test::shelfItem("b"), test::shelfItem("c")};
        const NotchExpandedView view{model};
        const auto tree = expandedTree(model);
        const NotchTab tabs[] = {NotchTab::suite, NotchTab::media, NotchTab::shelf, NotchTab::mirrorCalendar};
        for (std::size_t index = 0; index < 4; ++index) {
            EXPECT_EQ(view.badgeCount(tabs[index]), row.counts[index]) << index;
            const auto pill = tree.find(TestId{"tab:" + std::string(rawValue(tabs[index]))});
            const auto badge = tree.findFirst([&](const Element& element) {
                const ElementRef ref(&element);
                return ref.text() && ref.font().size == 9 && pill.frame().contains(ref.frame().center());
            });
            EXPECT_EQ(bool(badge), row.counts[index] >= 1) << index;
            if (badge) {
                EXPECT_EQ(badge.text(), std::to_string(row.counts[index]));
            }
        }
    }
}

TEST(NotchExpandedView, utilityButtonsRunTheirOperationsWithTheirHelp) {
    struct Row {
        const char* name;
        bool pinned;
        dovu::DovuLanguage language;
        std::vector<std::pair<std::string, std::string>> buttons; // symbol, help
    };
    const Row rows[] = {
        {"englishUnpinned",
         false,
         dovu::DovuLanguage::en,
         {{"magnifyingglass", "Search Dovu Apps (Ctrl+F)"},
          {"pin", "Pin Island Open"},
          {"slider.horizontal.3", "DovuNotch Preferences"},
          {"chevron.up", "Collapse (Esc)"}}},
        {"turkishPinned",
         true,
         dovu::DovuLanguage::tr,
         {{"magnifyingglass", "Dovu Uygulamalarında Ara (Ctrl+F)"},
          {"pin.fill", "Sabitlemeyi Kaldır"},
          {"slider.horizontal.3", "DovuNotch Ayarları"},
          {"chevron.up", "Daralt (Esc)"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto log = std::make_shared<test::IslandActionLog>();
        NotchIslandModel model = expandedModel();
        model.isPinnedOpen = row.pinned;
        model.language = row.language;
        model.actions = test::recordingActions(log);
        const auto tree = expandedTree(model);
        double lastX = 0;
        for (const auto& [symbol, help] : row.buttons) {
            const auto button = tree.find(TestId{"headerButton:" + symbol});
            ASSERT_TRUE(button) << symbol;
            EXPECT_EQ(button.frame().size(), (platform::Size{22, 22}));
            EXPECT_GT(button.frame().minX(), lastX);
            lastX = button.frame().minX();
            EXPECT_EQ(tree.helpAt(button.frame().center()), help);
            EXPECT_TRUE(tree.tap(button.frame().center()) || symbol == "slider.horizontal.3");
        }
        // The preferences button does nothing while no window is there to open.
        EXPECT_EQ(log->calls, (std::vector<std::string>{"toggleSearch", "togglePin", "collapse"}));
        const auto pin = tree.find(TestId{"headerButton:" + row.buttons[1].first});
        EXPECT_EQ(*tree.findSymbol(row.buttons[1].first).foregroundColor(),
                  row.pinned ? accent : tokens::textSecondary);
        EXPECT_EQ(*pin.fill()->color(), row.pinned ? accent.opacity(0.18) : tokens::surface1);
    }
}

TEST(NotchExpandedView, controlFTogglesSearchAndPreferencesOpenWhenSet) {
    auto log = std::make_shared<test::IslandActionLog>();
    NotchIslandModel model = expandedModel(Mode::floatingPill);
    auto actions = std::make_shared<NotchIslandActions>(*test::recordingActions(log));
    actions->openPreferences = [log] { log->calls.push_back("preferences"); };
    model.actions = actions;
    const auto tree = expandedTree(model);
    EXPECT_TRUE(tree.keyPressed(KeyPress{.key = "f", .control = true}));
    EXPECT_TRUE(tree.tap(tree.find(TestId{"headerButton:slider.horizontal.3"}).frame().center()));
    EXPECT_TRUE(tree.tap(tree.find(TestId{"tab:shelf"}).frame().center()));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"toggleSearch", "preferences", "selectTab shelf"}));
}

TEST(NotchExpandedView, mutePillAppearsWithAudioAppsAndRunsItsOperation) {
    struct Row {
        const char* name;
        Mode mode;
        std::vector<NotchActiveAudioApp> apps;
        const char* symbol;
        Color tint;
        std::string call;
    };
    const Row rows[] = {
        {"onePlayingOnNotch",
         Mode::hardwareNotch,
         {test::audioApp("Spotify", true, false)},
         "speaker.wave.2.fill",
         tokens::success,
         "toggleMute id-Spotify"},
        {"allMutedOnPill",
         Mode::floatingPill,
         {test::audioApp("Spotify", false, true), test::audioApp("Zoom", false, true)},
         "speaker.slash.fill",
         tokens::danger,
         "unmuteAll"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto log = std::make_shared<test::IslandActionLog>();
        NotchIslandModel model = expandedModel(row.mode);
        model.isDovuMixerInstalled = true;
        model.activeAudioApps = row.apps;
        model.actions = test::recordingActions(log);
        const auto tree = expandedTree(model);
        const auto pill = tree.find(TestId{"audioMutePill"});
        ASSERT_TRUE(pill);
        EXPECT_EQ(tree.findSymbol(row.symbol).foregroundColor(), row.tint);
        EXPECT_EQ(*pill.fill()->color(), row.tint.opacity(0.14));
        EXPECT_TRUE(tree.tap(pill.frame().center()));
        EXPECT_EQ(log->calls, std::vector<std::string>{row.call});

        model.isDovuMixerInstalled = false;
        EXPECT_TRUE(expandedTree(model).find(TestId{"audioMutePill"})) << "the sound server's apps need no mixer";
        model.activeAudioApps.clear();
        EXPECT_FALSE(expandedTree(model).find(TestId{"audioMutePill"}));
    }
}

TEST(NotchExpandedView, tabTitlesAreNeverCutBesideBadgesAndTheMutePill) {
    platform::test::ensureGuiApplication();
    const NotchTab tabs[] = {NotchTab::suite, NotchTab::media, NotchTab::shelf, NotchTab::mirrorCalendar};
    for (const Mode mode : {Mode::floatingPill, Mode::hardwareNotch}) {
        for (const dovu::DovuLanguage language : {dovu::DovuLanguage::en, dovu::DovuLanguage::tr}) {
            for (const NotchTab active : tabs) {
                SCOPED_TRACE(std::string(mode == Mode::floatingPill ? "pill " : "notch ") +
                             std::string(language.rawValue()) + " " + std::string(rawValue(active)));
                NotchIslandModel model = islandModel(State::expanded, mode);
                model.language = language;
                model.activeTab = active;
                model.suiteCards = {test::suiteCard(DovuSuiteApp::dovuRAM, "40%")};
                model.isDovuMixerInstalled = true;
                model.activeAudioApps = {test::audioApp("Google Chrome", true, false),
                                         test::audioApp("Zoom", false, true)};
                model.shelfItems = {test::shelfItem("a.pdf"), test::shelfItem("b.pdf"), test::shelfItem("c.pdf")};
                const NotchExpandedView view{model};
                // Measured with the real fonts, as the window draws them.
                const auto tree = layout(view.body(), model.geometry.expandedRect.size());
                double previousEnd = -1;
                for (const NotchTab tab : tabs) {
                    const auto pill = tree.find(TestId{"tab:" + std::string(rawValue(tab))});
                    ASSERT_TRUE(pill);
                    EXPECT_GT(pill.frame().minX(), previousEnd) << "the tabs keep their order";
                    previousEnd = pill.frame().maxX();
                    const auto shownTexts = tree.findAll([&](const Element& element) {
                        const ElementRef ref(&element);
                        return dynamic_cast<const TextNode*>(element.node.get()) &&
                               pill.frame().contains(ref.frame().center()) && isShown(ref);
                    });
                    std::vector<std::string> texts;
                    for (const auto& text : shownTexts) {
                        EXPECT_FALSE(text.textLayout()->truncated) << *text.text();
                        texts.push_back(*text.text());
                    }
                    const std::string badge = std::to_string(view.badgeCount(tab));
                    EXPECT_EQ(std::count(texts.begin(), texts.end(), badge), view.badgeCount(tab) >= 1 ? 1 : 0);
                    if (tab == active) {
                        const bool titled = std::count(texts.begin(), texts.end(), view.compactTabTitle(tab)) == 1 ||
                                            std::count(texts.begin(), texts.end(), view.shortTabTitle(tab)) == 1;
                        EXPECT_TRUE(titled) << "the shown tab keeps its title";
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace notch
