#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"

#include "DovuNotchApp/Views/Studio/StudioTestModel.hpp"
#include "DovuNotchApp/Views/Studio/StudioTreeQueries.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

using namespace platform::ui;
using test::press;
using test::studioModel;
namespace tokens = dovu::DovuGlassTokens;
using Section = NotchStudioSection;

LayoutTree laidOut(const NotchStudioModel& model, const std::shared_ptr<NotchStudioUIState>& state) {
    return layout(NotchPreferencesStudioView{model, state}.body(), test::studioSize, test::studioFakeText);
}

TEST(NotchPreferencesStudioView, sectionsKeepTheirOrderAndExactRawValues) {
    std::vector<std::string> raws;
    for (const Section section : allStudioSections) {
        raws.emplace_back(rawValue(section));
        EXPECT_EQ(studioSectionFromRawValue(rawValue(section)), section);
    }
    EXPECT_EQ(raws, (std::vector<std::string>{"general", "ecosystem", "shelfAndPrivacy", "versionAndLogs"}));
    EXPECT_FALSE(studioSectionFromRawValue("General"));
}

TEST(NotchPreferencesStudioView, aNewStudioHighlightsIslandAndSizeAndShowsItsCards) {
    const auto tree = laidOut(studioModel(), std::make_shared<NotchStudioUIState>());
    EXPECT_EQ(tree.findText("Island & Size").foregroundColor(), Color::white);
    for (const char* title : {"Ecosystem Hub", "Shelf & Privacy", "Version & Logs"}) {
        EXPECT_EQ(tree.findText(title).foregroundColor(), tokens::textSecondary) << title;
    }
    EXPECT_TRUE(tree.findText("Size & Appearance"));
    EXPECT_EQ(tree.find(TestId{"sidebar"}).frame().width, NotchPreferencesStudioView::sidebarWidth);
}

TEST(NotchPreferencesStudioView, islandButtonNamesWhatItWillDoAndToggles) {
    struct Row {
        NotchVisualState state;
        dovu::DovuLanguage language;
        const char* title;
    };
    using L = dovu::DovuLanguage;
    const Row rows[] = {
        {NotchVisualState::expanded, L::en, "Collapse Island"},  {NotchVisualState::expanded, L::tr, "Adayı Daralt"},
        {NotchVisualState::collapsed, L::en, "Expand Island"},   {NotchVisualState::peek, L::en, "Expand Island"},
        {NotchVisualState::dragTarget, L::tr, "Adayı Genişlet"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        auto log = std::make_shared<test::StudioActionLog>();
        NotchStudioModel model = studioModel(log);
        model.visualState = row.state;
        model.language = row.language;
        const auto tree = laidOut(model, std::make_shared<NotchStudioUIState>());
        EXPECT_TRUE(tree.findText(row.title));
        ASSERT_TRUE(press(tree, "islandButton"));
        EXPECT_EQ(log->calls, std::vector<std::string>{"toggleIsland"});
    }
}

TEST(NotchPreferencesStudioView, rowsSwitchTheDetailBetweenCardsAndTheVersionViewer) {
    NotchStudioModel model = studioModel();
    model.versionAndLogs = [] { return Text("version viewer"); };
    auto state = std::make_shared<NotchStudioUIState>();
    int changes = 0;
    auto subscription = state->changed().subscribe([&] { ++changes; });

    ASSERT_TRUE(press(laidOut(model, state), "section:versionAndLogs"));
    EXPECT_EQ(state->selectedSection(), Section::versionAndLogs);
    EXPECT_EQ(changes, 1);
    auto tree = laidOut(model, state);
    EXPECT_TRUE(tree.findText("version viewer"));
    EXPECT_FALSE(tree.findText("Size & Appearance"));
    EXPECT_EQ(tree.findText("Version & Logs").foregroundColor(), Color::white);

    ASSERT_TRUE(press(tree, "section:shelfAndPrivacy"));
    tree = laidOut(model, state);
    EXPECT_TRUE(tree.findText("Drop Shelf Retention"));
    EXPECT_FALSE(tree.findText("version viewer"));
}

TEST(NotchPreferencesStudioView, turkishRelabelsTheSidebar) {
    NotchStudioModel model = studioModel();
    model.language = dovu::DovuLanguage::tr;
    const auto tree = laidOut(model, std::make_shared<NotchStudioUIState>());
    for (const char* text : {"Ada & Boyut", "Ekosistem Modülleri", "Raf & Gizlilik", "Sürüm & Loglar",
                             "Dinamik Ada Merkezi", "Adayı Genişlet", "Kısayol", "Ctrl+Alt+N", "DovuNotch"}) {
        EXPECT_TRUE(tree.findText(text)) << text;
    }
}

TEST(NotchPreferencesStudioView, feedbackButtonOpensTheFormForTheNotchApp) {
    auto log = std::make_shared<test::StudioActionLog>();
    NotchStudioModel model = studioModel(log);
    model.version = {"2.4.1", "241"};
    model.language = dovu::DovuLanguage::tr;
    ASSERT_TRUE(press(laidOut(model, std::make_shared<NotchStudioUIState>()), "feedbackButton"));
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_EQ(log->calls[0].rfind("open https://ruvazevu.com/tr/geri-bildirim?type=feature&source=desktop_app&os=", 0),
              0u)
        << log->calls[0];
    EXPECT_NE(log->calls[0].find("&app=dovunotch&version=2.4.1"), std::string::npos);
}

TEST(NotchPreferencesStudioView, theHotKeyChipSaysHowTheKeyReachesTheAppAndWhenThatIsStillBeingAsked) {
    struct Row {
        platform::HotKeyWay way;
        const char* shown;
    };
    const Row rows[] = {
        {platform::HotKeyWay::choosing, "Still being worked out with the desktop…"},
        {platform::HotKeyWay::shortcutsPortal, "Registered with the desktop's global shortcuts"},
        {platform::HotKeyWay::kdeGlobalShortcuts, "Registered with KDE's global shortcuts"},
        {platform::HotKeyWay::unavailable, "Not available on this desktop"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        NotchStudioModel model = studioModel();
        model.hotKeyRoute.way = row.way;
        const auto tree = laidOut(model, std::make_shared<NotchStudioUIState>());
        EXPECT_EQ(tree.find(TestId{"hotKeyWay"}).text(), std::optional<std::string>(row.shown));
    }
}

} // namespace
} // namespace notch
