// Every control of the island, its tabs and the studio is named, as assistive tools read it, in
// words of the interface language: never by the name of the symbol it draws.
#include "DovuNotchApp/Views/Island/NotchIslandView.hpp"
#include "DovuNotchApp/Views/Tabs/NotchCalendarMirrorTabView.hpp"
#include "DovuNotchApp/Views/Tabs/NotchMediaTabView.hpp"
#include "DovuNotchApp/Views/Tabs/NotchShelfTabView.hpp"
#include "DovuNotchApp/Views/Tabs/NotchSuiteTabView.hpp"
#include "DovuNotchCore/Services/NotchSuiteCardBuilder.hpp"
#include "Platform/UI/Events/Accessibility.hpp"
#include "Platform/UI/Symbols/SymbolTable.hpp"

#include "DovuNotchApp/Views/Island/IslandTestModel.hpp"
#include "DovuNotchApp/Views/Studio/StudioTestModel.hpp"
#include "DovuNotchApp/Views/Tabs/TabTestModel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace notch {
namespace {

using dovu::DovuLanguage;
using platform::ui::AccessibilityRole;
using namespace std::chrono_literals;

struct Control {
    std::string where;
    std::string name;
};

void addControls(std::vector<Control>& controls, const platform::ui::LayoutTree& tree, const std::string& where) {
    for (const auto& element : platform::ui::accessibilityElements(tree)) {
        if (element.role != AccessibilityRole::staticText && element.role != AccessibilityRole::image) {
            controls.push_back({where, element.label});
        }
    }
}

NotchCalendarEvent meeting(platform::SystemTime now) {
    NotchCalendarEvent event;
    event.id = "standup";
    event.title = "Standup";
    event.startDate = now + 10min;
    event.endDate = event.startDate + 30min;
    event.meetingURL = "https://meet.example.com/abc";
    event.provider = NotchMeetingProvider::googleMeet;
    return event;
}

// The controls of every tab in both densities with something in each, the island in each of its
// states, and every studio section.
std::vector<Control> everyControl(DovuLanguage language) {
    std::vector<Control> controls;
    for (const auto density : {NotchDensityMode::minimal, NotchDensityMode::standard}) {
        NotchTabModel tabs;
        tabs.language = language;
        tabs.settings.densityMode = density;
        tabs.settings.showQuickLaunchFooter = true;
        for (const auto app : dovu::DovuSuiteApp::allCases()) {
            tabs.suiteCards.push_back(NotchSuiteCardBuilder::buildStandbyCard(app, 0, true, language));
            tabs.discoveredDovuApps.push_back(DiscoveredDovuApp::make(std::string(app.rawValue()), std::nullopt,
                                                                      "/opt/" + std::string(app.rawValue()) + ".app",
                                                                      "1.0", app, true, {}));
        }
        addControls(controls, tabtest::laidOut(NotchSuiteTabView{tabs}.body(), {436, 4000}), "suite tab");

        for (const bool playing : {true, false}) {
            tabs.mediaTrack = tabtest::mediaTrack("Night Drive", playing);
            tabs.isDovuMixerInstalled = true;
            tabs.activeAudioApps = {tabtest::audioApp("Chrome", true, false), tabtest::audioApp("Zoom", false, true)};
            addControls(controls, tabtest::laidOut(NotchMediaTabView{tabs}.body(), tabtest::standardTabArea),
                        "media tab");
        }
        tabs.mediaTrack.reset();
        addControls(controls, tabtest::laidOut(NotchMediaTabView{tabs}.body(), tabtest::standardTabArea),
                    "idle media tab");

        tabs.shelfItems = {tabtest::shelfItem("report.pdf"), tabtest::shelfItem("Photos", 1, true)};
        addControls(controls, tabtest::laidOut(NotchShelfTabView{tabs}.body(), tabtest::standardTabArea), "shelf tab");

        tabs.now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 21} + 12h;
        tabs.calendarEvents = {meeting(tabs.now)};
        for (const auto permission : allCases<NotchCalendarPermissionStatus>()) {
            tabs.calendarPermission = permission;
            for (const auto camera : allCases<NotchCameraState>()) {
                tabs.cameraState = camera;
                tabs.isMirrorPreviewActive = camera == NotchCameraState::running;
                addControls(controls,
                            tabtest::laidOut(NotchCalendarMirrorTabView{tabs}.body(), tabtest::standardTabArea),
                            "meet & cam tab");
            }
        }
    }

    for (const auto state : {NotchVisualState::collapsed, NotchVisualState::peek, NotchVisualState::expanded,
                             NotchVisualState::dragTarget}) {
        for (const auto tab : allCases<NotchTab>()) {
            auto island = test::islandModel(state, NotchDisplayMode::floatingPill);
            island.language = language;
            island.activeTab = tab;
            island.mediaTrack = test::mediaTrack("Night Drive", true);
            island.shelfItems = {test::shelfItem("report.pdf")};
            addControls(controls, test::laidOut(NotchIslandView{island}.body(), {640, 240}), "island");
        }
    }

    auto studio = test::studioModel();
    studio.language = language;
    for (const auto section : allStudioSections) {
        addControls(controls, test::laidOutStudio(studio, section), "studio " + std::string(rawValue(section)));
    }
    return controls;
}

// Why a control's name is not made of words, if it is not.
std::optional<std::string> whyNotWords(const std::string& name) {
    if (name.empty()) {
        return "has no name";
    }
    if (platform::ui::lookupSymbol(name)) {
        return "is named by its symbol";
    }
    std::istringstream words(name);
    for (std::string word; words >> word;) {
        if (word.find('.') != std::string::npos && platform::ui::lookupSymbol(word)) {
            return "names a symbol";
        }
    }
    const bool hasLetter =
        std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
    return hasLetter ? std::nullopt : std::optional<std::string>("has no word");
}

bool named(const std::vector<Control>& controls, const std::string& name) {
    return std::any_of(controls.begin(), controls.end(), [&](const Control& control) { return control.name == name; });
}

TEST(NotchControlNames, everyControlOfTheIslandItsTabsAndTheStudioIsNamedInWords) {
    for (const DovuLanguage language : {DovuLanguage::en, DovuLanguage::tr}) {
        SCOPED_TRACE(std::string(language.rawValue()));
        const auto controls = everyControl(language);
        ASSERT_GT(controls.size(), 50u);
        for (const auto& control : controls) {
            if (const auto why = whyNotWords(control.name)) {
                ADD_FAILURE() << "a control of the " << control.where << " " << *why << ": \"" << control.name << "\"";
            }
        }
    }
}

TEST(NotchControlNames, theTransportRefreshAndShelfButtonsSayWhatTheyDoInTheInterfaceLanguage) {
    struct Row {
        DovuLanguage language;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {DovuLanguage::en,
         {"Refresh calendar", "Previous track", "Pause", "Play", "Next track", "Copy report.pdf",
          "Show report.pdf in File Manager", "Remove report.pdf from shelf"}},
        {DovuLanguage::tr,
         {"Takvimi yenile", "Önceki parça", "Duraklat", "Oynat", "Sonraki parça", "report.pdf dosyasını kopyala",
          "report.pdf dosyasını dosya yöneticisinde göster", "report.pdf dosyasını raftan kaldır"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language.rawValue()));
        const auto controls = everyControl(row.language);
        for (const auto& name : row.names) {
            EXPECT_TRUE(named(controls, name)) << "no control named \"" << name << "\"";
        }
    }
}

} // namespace
} // namespace notch
