#include "DovuNotchApp/Views/Island/NotchAppSearchView.hpp"

#include "DovuNotchApp/Views/Island/IslandTestModel.hpp"
#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

using namespace platform::ui;
using platform::Rect;
using platform::Size;
using test::islandModel;
using test::laidOut;
namespace tokens = dovu::DovuGlassTokens;

const Color accent = Color::hex(0x66D9EF);

DiscoveredDovuApp app(const std::string& name, bool running, std::optional<std::string> version = std::nullopt) {
    return DiscoveredDovuApp::make(name, "com.ruvazevu." + name, "/Applications/" + name + ".app", std::move(version),
                                   std::nullopt, running, {});
}

struct SearchFixture {
    std::shared_ptr<test::IslandActionLog> log = std::make_shared<test::IslandActionLog>();
    NotchIslandModel model = islandModel(NotchVisualState::expanded);

    SearchFixture() {
        model.isSearchActive = true;
        model.discoveredDovuApps = {app("DovuRAM", true, "2.1"), app("DovuMusic", false), app("DovuPDF", true)};
        model.actions = test::recordingActions(log);
    }
    LayoutTree tree() const { return laidOut(NotchAppSearchView{model}.body(), {436, 140}); }
};

ElementRef tile(const LayoutTree& tree, const DiscoveredDovuApp& app) {
    return tree.find(TestId{"tile:" + app.id});
}

ElementRef searchField(const LayoutTree& tree) {
    return tree.find(TestId{"searchField"});
}

std::string placeholderOf(const LayoutTree& tree) {
    return textEditingAt(searchField(tree))->options.placeholder;
}

ElementRef tileBackground(const LayoutTree& tree, const DiscoveredDovuApp& app) {
    return tree.find(TestId{"tileBackground:" + app.id});
}

TEST(NotchAppSearchView, emptyQueryListsEveryAppInOrderWithoutEmphasisAndReturnLaunchesTheFirst) {
    SearchFixture fixture;
    const auto tree = fixture.tree();
    double lastX = -1;
    for (const auto& app : fixture.model.discoveredDovuApps) {
        const auto found = tile(tree, app);
        ASSERT_TRUE(found) << app.name;
        EXPECT_GT(found.frame().minX(), lastX);
        lastX = found.frame().minX();
        EXPECT_EQ(*tileBackground(tree, app).fill()->color(), Color::white.opacity(0.06));
        EXPECT_EQ(tileBackground(tree, app).stroke()->lineWidth, 0.75);
    }
    EXPECT_EQ(tree.find(TestId{"matchCount"}).text(), "3");
    EXPECT_FALSE(tree.find(TestId{"clearSearch"}));
    EXPECT_EQ(placeholderOf(tree), "Search 3 Dovu apps (pdf, ram, tor, studio…)");
    EXPECT_TRUE(submitText(searchField(tree)));
    EXPECT_EQ(fixture.log->calls, std::vector<std::string>{"launchTop"});
}

TEST(NotchAppSearchView, spacesOnlyListEverythingButEmphasiseTheFirstAndOfferClear) {
    SearchFixture fixture;
    fixture.model.searchQuery = "   ";
    const auto tree = fixture.tree();
    const auto& apps = fixture.model.discoveredDovuApps;
    EXPECT_EQ(tree.find(TestId{"matchCount"}).text(), "3");
    const auto top = tileBackground(tree, apps[0]);
    EXPECT_EQ(*top.fill()->color(), accent.opacity(0.18));
    EXPECT_EQ(*top.strokeColor()->color(), accent.opacity(0.7));
    EXPECT_EQ(top.stroke()->lineWidth, 1.1);
    EXPECT_EQ(tree.findText("RAM").font(), Font::system(10.5, Weight::bold));
    EXPECT_EQ(tree.findText("Music").font(), Font::system(10.5, Weight::semibold));
    EXPECT_EQ(*tileBackground(tree, apps[1]).fill()->color(), Color::white.opacity(0.06));

    EXPECT_TRUE(tree.tap(tree.find(TestId{"clearSearch"}).frame().center()));
    EXPECT_EQ(fixture.log->calls, std::vector<std::string>{"query ''"});
}

TEST(NotchAppSearchView, queryFiltersTheTilesAndATileLaunchesItsApp) {
    SearchFixture fixture;
    fixture.model.searchQuery = "music";
    const auto tree = fixture.tree();
    EXPECT_EQ(tree.find(TestId{"matchCount"}).text(), "1");
    EXPECT_FALSE(tile(tree, fixture.model.discoveredDovuApps[0]));
    const auto music = tile(tree, fixture.model.discoveredDovuApps[1]);
    ASSERT_TRUE(music);
    EXPECT_EQ(tree.helpAt(music.frame().center()), "DovuMusic");
    EXPECT_TRUE(tree.tap(music.frame().center()));
    EXPECT_EQ(fixture.log->calls, std::vector<std::string>{"launch DovuMusic"});
}

TEST(NotchAppSearchView, noMatchOrNoAppShowsTheEmptyRow) {
    struct Row {
        const char* name;
        bool withApps;
        dovu::DovuLanguage language;
        const char* placeholder;
        const char* empty;
    };
    const Row rows[] = {
        {"noMatch", true, dovu::DovuLanguage::en, nullptr, "No matching Dovu app found"},
        {"noAppsTurkish", false, dovu::DovuLanguage::tr, "0 Dovu uygulamasında ara (pdf, ram, pil, ses…)",
         "Eşleşen Dovu uygulaması bulunamadı"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SearchFixture fixture;
        fixture.model.language = row.language;
        if (row.withApps) {
            fixture.model.searchQuery = "zzzz";
        } else {
            fixture.model.discoveredDovuApps.clear();
        }
        const auto tree = fixture.tree();
        EXPECT_TRUE(tree.find(TestId{"emptyResults"}));
        EXPECT_TRUE(tree.findText(row.empty));
        EXPECT_EQ(tree.find(TestId{"matchCount"}).text(), "0");
        if (row.placeholder) {
            EXPECT_EQ(placeholderOf(tree), row.placeholder);
        }
    }
}

TEST(NotchAppSearchView, statusLineShowsVersionRunningOrTheBrandInStandardDensity) {
    struct Row {
        const char* name;
        DiscoveredDovuApp app;
        dovu::DovuLanguage language;
        std::string status;
        Color color;
        bool dot;
    };
    const Row rows[] = {
        {"versionWhileRunning", app("DovuRAM", true, "2.1"), dovu::DovuLanguage::en, "v2.1", tokens::success, true},
        {"versionStopped", app("DovuRAM", false, "2.1"), dovu::DovuLanguage::en, "v2.1", tokens::textMuted, false},
        {"runningWithoutVersion", app("DovuPDF", true), dovu::DovuLanguage::tr, "Açık", tokens::success, true},
        {"stoppedWithoutVersion", app("DovuPDF", false), dovu::DovuLanguage::en, "Dovu", tokens::textMuted, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SearchFixture fixture;
        fixture.model.settings.densityMode = NotchDensityMode::standard;
        fixture.model.language = row.language;
        fixture.model.discoveredDovuApps = {row.app};
        const auto tree = fixture.tree();
        const auto status = tree.find(TestId{"statusLine"});
        ASSERT_TRUE(status);
        EXPECT_EQ(status.text(), row.status);
        EXPECT_EQ(status.foregroundColor(), row.color);
        EXPECT_EQ(tile(tree, row.app).frame().size(), (platform::Size{84 + 8, 86}));
        EXPECT_EQ(bool(tree.find(TestId{"runningDot"})), row.dot);
    }
}

TEST(NotchAppSearchView, minimalDensityHasSmallerTilesAndNoStatusLine) {
    SearchFixture fixture;
    const auto tree = fixture.tree();
    EXPECT_FALSE(tree.find(TestId{"statusLine"}));
    EXPECT_EQ(tile(tree, fixture.model.discoveredDovuApps[0]).frame().size(), (platform::Size{74 + 8, 66}));
}

TEST(NotchAppSearchView, theFieldTakesFocusAndReportsEveryEdit) {
    SearchFixture fixture;
    fixture.model.searchQuery = "ra";
    const auto tree = fixture.tree();
    const TextEditing* editing = textEditingAt(searchField(tree));
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(editing->text, "ra");
    EXPECT_EQ(editing->options.focused, true);
    EXPECT_EQ(editing->options.style.font, Font::system(12, Weight::medium));
    EXPECT_EQ(editing->options.style.placeholderFont, Font::system(11.5));
    EXPECT_EQ(tree.find(TestId{"searchBar"}).frame().height, 20 + 2 * 6) << "a field 20 high, padded 6";
    EXPECT_TRUE(enterText(searchField(tree), "ram"));
    EXPECT_EQ(fixture.log->calls, std::vector<std::string>{"query 'ram'"});
}

TEST(NotchAppSearchView, escapeAndTheEscButtonEndSearch) {
    const std::vector<std::string> ended{"endSearch"};
    {
        SearchFixture fixture;
        fixture.model.searchQuery = "ram";
        EXPECT_TRUE(cancelText(searchField(fixture.tree())));
        EXPECT_EQ(fixture.log->calls, ended);
    }
    {
        SearchFixture fixture;
        const auto tree = fixture.tree();
        EXPECT_TRUE(tree.tap(tree.find(TestId{"endSearch"}).frame().center()));
        EXPECT_EQ(fixture.log->calls, ended);
    }
}

} // namespace
} // namespace notch
