#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"

#include "DovuNotchApp/Views/Studio/StudioTestModel.hpp"
#include "DovuNotchApp/Views/Studio/StudioTreeQueries.hpp"
#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace notch {
namespace {

using namespace platform::ui;
using platform::Point;
using platform::Rect;
using Studio = NotchPreferencesStudioView;
using test::laidOutStudio;
using test::press;
using test::studioModel;
namespace tokens = dovu::DovuGlassTokens;
using Section = NotchStudioSection;

TEST(NotchStudioGeneralCards, slidersRoundAndPresetsMatchWithinAPoint) {
    struct WidthRow {
        double value;
        double rounded;
    };
    for (const WidthRow row :
         {WidthRow{455, 460}, WidthRow{454.99, 450}, WidthRow{365, 370}, WidthRow{359.6, 360}, WidthRow{660, 660}}) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Studio::roundedWidth(row.value), row.rounded);
    }
    EXPECT_EQ(Studio::roundedHoverDelay(220.5), 221);
    EXPECT_EQ(Studio::roundedHoverDelay(220.49), 220);
    EXPECT_TRUE(Studio::isWidthPresetActive(459.5, 460));
    EXPECT_TRUE(Studio::isWidthPresetActive(460.99, 460));
    EXPECT_FALSE(Studio::isWidthPresetActive(461, 460));
    EXPECT_FALSE(Studio::isWidthPresetActive(455, 460));
    EXPECT_EQ(Studio::sizeText({1511.5, 982.9}), "1511×982");
}

TEST(NotchStudioGeneralCards, widthReadsTruncatedAndOnlyTheMatchingPresetLooksActive) {
    struct Row {
        const char* name;
        double width;
        const char* label;
        std::optional<int> activePreset;
    };
    for (const Row& row : {Row{"default", 460, "460 pt", 460}, Row{"halfBelow", 459.5, "459 pt", 460},
                           Row{"between", 455, "455 pt", std::nullopt}, Row{"wide", 580, "580 pt", 580}}) {
        SCOPED_TRACE(row.name);
        NotchStudioModel model = studioModel();
        model.settings.expandedWidth = row.width;
        const auto tree = laidOutStudio(model, Section::general);
        EXPECT_EQ(tree.find(TestId{"widthValue"}).text(), row.label);
        for (const int preset : {400, 460, 580}) {
            SCOPED_TRACE(preset);
            const auto button = tree.find(TestId{"widthPreset:" + std::to_string(preset)});
            EXPECT_EQ(test::containsFill(button, tokens::surface3), row.activePreset == preset);
        }
    }
}

TEST(NotchStudioGeneralCards, widthControlsStoreTheValueAndExpandOnlyACollapsedIsland) {
    for (const auto state : {NotchVisualState::collapsed, NotchVisualState::peek, NotchVisualState::expanded}) {
        SCOPED_TRACE(rawValue(state));
        const bool expands = state != NotchVisualState::expanded;
        auto log = std::make_shared<test::StudioActionLog>();
        NotchStudioModel model = studioModel(log);
        model.visualState = state;
        const auto tree = laidOutStudio(model, Section::general);

        ASSERT_TRUE(press(tree, "widthPreset:580"));
        EXPECT_EQ(log->settings.expandedWidth, 580);
        const std::vector<std::string> afterPreset = expands
                                                         ? std::vector<std::string>{"updateSettings", "expandIsland"}
                                                         : std::vector<std::string>{"updateSettings"};
        EXPECT_EQ(log->calls, afterPreset);

        log->calls.clear();
        const Rect slider = tree.find(TestId{"widthSlider"}).frame();
        Interaction interaction;
        // 0.51 of the way: 513 snaps to 510; the far end gives 660.
        interaction.pointerPressed(tree, {slider.x + 7 + (slider.width - 14) * 0.51, slider.center().y});
        interaction.pointerMoved(tree, Point{slider.maxX() + 50, slider.center().y});
        interaction.pointerReleased(tree, {slider.maxX() + 50, slider.center().y});
        ASSERT_GE(log->calls.size(), 2u);
        EXPECT_EQ(log->calls.front(), "setExpandedWidth 510");
        EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "expandIsland") > 0, expands);
        EXPECT_NE(std::find(log->calls.begin(), log->calls.end(), "setExpandedWidth 660"), log->calls.end());
    }
}

TEST(NotchStudioGeneralCards, eachPickerAndToggleWritesItsOneField) {
    struct Row {
        const char* name;
        const char* tapText;
        std::function<bool(const NotchSettings&)> changed;
    };
    const Row rows[] = {
        {"density", "Standard (244pt)",
         [](const NotchSettings& s) { return s.densityMode == NotchDensityMode::standard; }},
        {"surface", "Abyss Glass",
         [](const NotchSettings& s) { return s.visualStyle == NotchVisualStyle::deepAbyssGlass; }},
        {"collapsed", "Zero Overflow",
         [](const NotchSettings& s) { return s.collapsedStyle == NotchCollapsedStyle::flushHidden; }},
        {"footer", "Show bottom quick-launch app bar", [](const NotchSettings& s) { return !s.showQuickLaunchFooter; }},
        {"overlay", "Enable DovuNotch Overlay", [](const NotchSettings& s) { return !s.enabled; }},
        {"fullscreen", "Auto-hide in Fullscreen apps & video",
         [](const NotchSettings& s) { return !s.hideInFullscreen; }},
        {"pill", "Show Floating Pill on non-notch displays",
         [](const NotchSettings& s) { return !s.showOnNonNotchScreens; }},
        {"taskBar", "Hide task bar entry (tray + island only)", [](const NotchSettings& s) { return !s.hideDockIcon; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto log = std::make_shared<test::StudioActionLog>();
        // Tall enough that every card of the section is in view.
        const auto tree = laidOutStudio(studioModel(log), Section::general, {920, 1400});
        const auto target = tree.findText(row.tapText);
        ASSERT_TRUE(target);
        ASSERT_TRUE(tree.tap(target.frame().center()));
        EXPECT_TRUE(row.changed(log->settings));
        EXPECT_EQ(log->calls, std::vector<std::string>{"updateSettings"});
    }
}

TEST(NotchStudioGeneralCards, hoverDelayRowFollowsTheHoverSwitchAndStepsByTwenty) {
    NotchStudioModel model = studioModel();
    EXPECT_EQ(laidOutStudio(model, Section::general).find(TestId{"hoverDelayValue"}).text(), "220 ms");
    model.settings.hoverDelayMs = 1000;
    EXPECT_EQ(laidOutStudio(model, Section::general).find(TestId{"hoverDelayValue"}).text(), "1000 ms");
    model.settings.autoExpandOnHover = false;
    EXPECT_FALSE(laidOutStudio(model, Section::general).find(TestId{"hoverDelayRow"}));

    auto log = std::make_shared<test::StudioActionLog>();
    NotchStudioModel dragged = studioModel(log);
    const auto tree = laidOutStudio(dragged, Section::general, {920, 1400});
    const Rect slider = tree.find(TestId{"hoverDelaySlider"}).frame();
    Interaction interaction;
    for (const double fraction : {0.0, 0.13, 0.5, 0.77, 1.0}) {
        interaction.pointerPressed(tree, {slider.x + 7 + (slider.width - 14) * fraction, slider.center().y});
        interaction.pointerReleased(tree, {slider.x + 7 + (slider.width - 14) * fraction, slider.center().y});
    }
    ASSERT_FALSE(log->calls.empty());
    for (const auto& call : log->calls) {
        const int delay = std::stoi(call.substr(std::string("setHoverDelayMs ").size()));
        EXPECT_EQ(delay % 20, 0) << call;
        EXPECT_GE(delay, 80);
        EXPECT_LE(delay, 600);
    }
}

TEST(NotchStudioGeneralCards, turkishRelabelsTheCards) {
    NotchStudioModel model = studioModel();
    model.language = dovu::DovuLanguage::tr;
    const auto tree = laidOutStudio(model, Section::general, {920, 1400});
    for (const char* text :
         {"Boyut & Görünüm", "Genişletilmiş Ada Genişliği", "Kompakt · 400", "Geniş · 580", "Standart (244pt)",
          "Saf Siyah", "Sıfır Taşma", "İnce Kanat", "Minimal · 460", "Minimal (188pt)", "Donanım Çentiği",
          "Yeniden Hesapla", "Ekran", "Çentik", "Genişletilmiş"}) {
        EXPECT_TRUE(tree.findText(text)) << text;
    }
}

TEST(NotchStudioGeneralCards, geometryCardShowsTheModeAndWholePointSizes) {
    auto log = std::make_shared<test::StudioActionLog>();
    NotchStudioModel model = studioModel(log);
    auto tree = laidOutStudio(model, Section::general, {920, 1400});
    EXPECT_EQ(tree.find(TestId{"displayMode"}).text(), "Hardware Notch");
    EXPECT_EQ(tree.find(TestId{"metric:Screen"}).text(), "1512×982");
    EXPECT_EQ(tree.find(TestId{"metric:Notch"}).text(), Studio::sizeText(model.geometry.notchRect.size()));
    ASSERT_TRUE(press(tree, "recalculate"));
    ASSERT_TRUE(press(tree, "url:orvonotch://tab?name=shelf"));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"refreshDisplayGeometry", "copy orvonotch://tab?name=shelf"}));

    model.geometry.displayMode = NotchDisplayMode::floatingPill;
    model.geometry.screenFrame = {0, 0, 1511.5, 982.5};
    tree = laidOutStudio(model, Section::general, {920, 1400});
    EXPECT_EQ(tree.find(TestId{"displayMode"}).text(), "Floating Pill");
    EXPECT_EQ(tree.find(TestId{"metric:Screen"}).text(), "1511×982");
    EXPECT_EQ(tree.find(TestId{"metric:Notch"}).text(), "None") << "a screen without a notch has no notch to measure";
    model.language = dovu::DovuLanguage::tr;
    EXPECT_EQ(laidOutStudio(model, Section::general, {920, 1400}).find(TestId{"metric:Notch"}).text(), "Yok");
}

TEST(NotchStudioGeneralCards, urlPillsWrapInTheirListedOrder) {
    const auto tree = laidOutStudio(studioModel(), Section::general, {840, 1400});
    std::optional<Rect> previous;
    std::set<double> rows;
    for (const char* url : Studio::automationURLs) {
        const Rect pill = tree.find(TestId{std::string("url:") + url}).frame();
        rows.insert(pill.y);
        if (previous) {
            EXPECT_TRUE(pill.y > previous->y || (pill.y == previous->y && pill.x > previous->x)) << url;
        }
        previous = pill;
    }
    EXPECT_GT(rows.size(), 1u);
}

TEST(NotchStudioGeneralCards, onGnomeShellTheBehaviourCardSaysWhetherItsExtensionRunsAndHowToEnableIt) {
    auto log = std::make_shared<test::StudioActionLog>();
    NotchStudioModel model = studioModel(log);
    for (const auto source : {FullScreenSource::xServer, FullScreenSource::sway, FullScreenSource::kwin}) {
        model.fullScreenSource = source;
        EXPECT_FALSE(laidOutStudio(model, Section::general, {920, 1400}).find(TestId{"fullScreenSource"}))
            << "elsewhere the desktop itself tells";
    }
    model.fullScreenSource = FullScreenSource::gnomeShellExtension;
    auto tree = laidOutStudio(model, Section::general, {920, 1400});
    EXPECT_EQ(tree.find(TestId{"fullScreenSource"}).text(),
              "GNOME Shell's DovuNotch extension tells of full-screen windows");
    EXPECT_FALSE(tree.find(TestId{"fullScreenExtensionCommand"}));

    model.fullScreenSource = FullScreenSource::gnomeShellWithoutExtension;
    tree = laidOutStudio(model, Section::general, {920, 1400});
    EXPECT_NE(
        tree.find(TestId{"fullScreenSource"}).text().value_or("").find("enable GNOME Shell's DovuNotch extension"),
        std::string::npos);
    ASSERT_TRUE(press(tree, "fullScreenExtensionCommand"));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"copy gnome-extensions enable orvonotch-fullscreen@ruvazevu.com"}));
}

} // namespace
} // namespace notch
