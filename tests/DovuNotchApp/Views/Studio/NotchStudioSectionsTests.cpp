// The ecosystem and the shelf and privacy sections.
#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"

#include "DovuNotchApp/Views/Studio/StudioTestModel.hpp"
#include "DovuNotchApp/Views/Studio/StudioTreeQueries.hpp"
#include "Platform/UI/Controls/MenuPresenter.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

using namespace platform::ui;
using dovu::DovuSuiteApp;
using platform::Rect;
using test::discoveredApp;
using test::press;
using test::studioModel;
using Section = NotchStudioSection;
using Permission = NotchCalendarPermissionStatus;

LayoutTree laidOut(const NotchStudioModel& model, const std::shared_ptr<NotchStudioUIState>& state,
                   EnvironmentValues environment = {}) {
    return layout(NotchPreferencesStudioView{model, state}.body(), {920, 1200}, test::studioFakeText, environment);
}

std::shared_ptr<NotchStudioUIState> showing(Section section) {
    auto state = std::make_shared<NotchStudioUIState>();
    state->setSelectedSection(section);
    return state;
}

std::vector<std::string> appChips(const LayoutTree& tree) {
    std::vector<std::string> names;
    for (const char* name : {"DovuRAM", "DovuPulse", "DovuKill"}) {
        if (tree.find(TestId{std::string("app:") + name})) {
            names.emplace_back(name);
        }
    }
    return names;
}

TEST(NotchStudioEcosystem, noSiblingAppsLeavesTitlesAndAZeroCount) {
    const auto tree = laidOut(studioModel(), showing(Section::ecosystem));
    EXPECT_TRUE(tree.findText("Pinned Ecosystem Modules"));
    EXPECT_EQ(tree.find(TestId{"moduleChips"}).frame().height, 0);
    EXPECT_TRUE(tree.findText("All Installed Ruvazevu Apps (0)"));
}

TEST(NotchStudioEcosystem, moduleChipsShowPinningAndToggleIt) {
    auto log = std::make_shared<test::StudioActionLog>();
    NotchStudioModel model = studioModel(log);
    model.installedSuiteApps = {DovuSuiteApp::dovuRAM, DovuSuiteApp::dovuKill};
    model.settings.pinnedEcosystemApps = {DovuSuiteApp::dovuKill, DovuSuiteApp::dovuPulse};
    model.isSuiteAppRunning = [](DovuSuiteApp app) { return app == DovuSuiteApp::dovuRAM; };
    const auto tree = laidOut(model, showing(Section::ecosystem));
    EXPECT_EQ(tree.findText("DovuKill").foregroundColor(), Color::black.opacity(0.92));
    EXPECT_NE(tree.findText("DovuRAM").foregroundColor(), Color::black.opacity(0.92));
    // A pinned app that is not installed has no chip.
    EXPECT_FALSE(tree.find(TestId{"module:DovuPulse"}));
    EXPECT_TRUE(test::containsFill(tree.find(TestId{"module:DovuRAM"}), dovu::DovuGlassTokens::success));
    ASSERT_TRUE(press(tree, "module:DovuRAM"));
    ASSERT_TRUE(press(tree, "toggle:requireCompanionAppsForTelemetry"));
    ASSERT_TRUE(press(tree, "rescan"));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"togglePinned DovuRAM", "updateSettings", "rescan"}));
    EXPECT_FALSE(log->settings.requireCompanionAppsForTelemetry);
}

TEST(NotchStudioEcosystem, theFilterNarrowsChipsButNotTheCount) {
    struct Row {
        const char* filter;
        std::vector<std::string> shown;
        bool clearButton;
    };
    const Row rows[] = {
        {"", {"DovuRAM", "DovuPulse", "DovuKill"}, false},
        {"   ", {"DovuRAM", "DovuPulse", "DovuKill"}, true},
        {"pul", {"DovuPulse"}, true},
        {"zzz", {}, true},
    };
    auto log = std::make_shared<test::StudioActionLog>();
    NotchStudioModel model = studioModel(log);
    model.discoveredDovuApps = {discoveredApp("DovuRAM", true), discoveredApp("DovuPulse"), discoveredApp("DovuKill")};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("'") + row.filter + "'");
        auto state = showing(Section::ecosystem);
        state->setCatalogFilter(row.filter);
        const auto tree = laidOut(model, state);
        EXPECT_EQ(appChips(tree), row.shown);
        EXPECT_TRUE(tree.findText("All Installed Ruvazevu Apps (3)"));
        EXPECT_EQ(static_cast<bool>(tree.find(TestId{"clearFilter"})), row.clearButton);
        if (row.clearButton) {
            ASSERT_TRUE(press(tree, "clearFilter"));
            EXPECT_EQ(state->catalogFilter(), "");
        }
    }
    auto state = showing(Section::ecosystem);
    const auto tree = laidOut(model, state);
    ASSERT_TRUE(press(tree, "app:DovuPulse"));
    EXPECT_EQ(log->calls, std::vector<std::string>{"launch DovuPulse"});
}

TEST(NotchStudioEcosystem, dottedAndDotlessIFilterAlike) {
    NotchStudioModel model = studioModel();
    model.discoveredDovuApps = {discoveredApp("DovuInfo"), discoveredApp("DovuPulse")};
    std::vector<std::vector<std::string>> results;
    for (const char* filter : {"ı", "I", "i", "İ"}) {
        auto state = showing(Section::ecosystem);
        state->setCatalogFilter(filter);
        std::vector<std::string> names;
        for (const auto& app : NotchPreferencesStudioView{model, state}.filteredApps()) {
            names.push_back(app.name);
        }
        results.push_back(names);
    }
    EXPECT_EQ(results[0], std::vector<std::string>{"DovuInfo"});
    for (const auto& result : results) {
        EXPECT_EQ(result, results[0]);
    }
}

TEST(NotchStudioShelf, retentionOffersFiveChoicesAndStoresTheChosenOne) {
    std::vector<Menu> menus;
    EnvironmentValues environment;
    environment.set(menuPresenterKey, MenuPresenter([&](const Menu& menu, const Rect&) { menus.push_back(menu); }));
    auto log = std::make_shared<test::StudioActionLog>();
    NotchStudioModel model = studioModel(log);
    auto tree = laidOut(model, showing(Section::shelfAndPrivacy), environment);
    EXPECT_TRUE(tree.findText("24 Hours"));
    ASSERT_TRUE(press(tree, "retentionPicker"));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].titles(), (std::vector<std::string>{"6 Hours", "12 Hours", "24 Hours", "72 Hours", "Never"}));
    ASSERT_TRUE(menus[0].trigger({"Never"}));
    EXPECT_EQ(log->settings.shelfTTLHours, 0);

    model.language = dovu::DovuLanguage::tr;
    NotchPreferencesStudioView turkish{model, showing(Section::shelfAndPrivacy)};
    std::vector<std::string> titles;
    for (const auto hours : NotchPreferencesStudioView::retentionHours) {
        titles.push_back(turkish.retentionTitle(hours));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"6 Saat", "12 Saat", "24 Saat", "72 Saat", "Asla"}));

    // A stored value none of the choices holds selects none of them.
    model.language = dovu::DovuLanguage::en;
    model.settings.shelfTTLHours = 48;
    tree = laidOut(model, showing(Section::shelfAndPrivacy), environment);
    for (const char* title : {"6 Hours", "12 Hours", "24 Hours", "72 Hours", "Never"}) {
        EXPECT_FALSE(tree.findText(title)) << title;
    }
}

TEST(NotchStudioShelf, countAndButtonsActOnTheShelf) {
    auto log = std::make_shared<test::StudioActionLog>();
    NotchStudioModel model = studioModel(log);
    model.shelfItemCount = 3;
    auto tree = laidOut(model, showing(Section::shelfAndPrivacy));
    EXPECT_EQ(tree.find(TestId{"shelfCount"}).text(), "3 item(s) currently staged");
    ASSERT_TRUE(press(tree, "pruneNow"));
    ASSERT_TRUE(press(tree, "clearAll"));
    ASSERT_TRUE(press(tree, "toggle:mirrorEnabled"));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"pruneShelfNow", "clearShelf", "updateSettings"}));
    EXPECT_FALSE(log->settings.mirrorEnabled);
    model.language = dovu::DovuLanguage::tr;
    tree = laidOut(model, showing(Section::shelfAndPrivacy));
    EXPECT_EQ(tree.find(TestId{"shelfCount"}).text(), "Şu an rafta 3 öğe var");
}

TEST(NotchStudioPrivacy, calendarRowNamesTheStatusAndOffersTheFittingAction) {
    struct Row {
        Permission status;
        bool canOpenSettings;
        const char* text;
        const char* button;
    };
    const Row rows[] = {
        {Permission::notDetermined, true, "Not requested yet (zero popups on launch)", "grantAccess"},
        {Permission::authorized, true, "Connected — showing next 24h meetings", nullptr},
        {Permission::denied, true, "Calendar files cannot be read", "openSettings"},
        {Permission::restricted, true, "Restricted by device policy", "openSettings"},
        {Permission::denied, false, "Calendar files cannot be read", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto log = std::make_shared<test::StudioActionLog>();
        NotchStudioModel model = studioModel(log);
        model.actions = test::recordingActions(log, row.canOpenSettings);
        model.calendarPermission = row.status;
        const auto tree = laidOut(model, showing(Section::shelfAndPrivacy));
        EXPECT_TRUE(tree.findText("Desktop Calendar & iCalendar Files"));
        EXPECT_EQ(tree.find(TestId{"calendarStatus"}).text(), row.text);
        for (const char* button : {"grantAccess", "openSettings"}) {
            const bool expected = row.button != nullptr && std::string(row.button) == button;
            EXPECT_EQ(static_cast<bool>(tree.find(TestId{button})), expected) << button;
        }
        if (row.button) {
            ASSERT_TRUE(press(tree, row.button));
            EXPECT_EQ(log->calls.size(), 1u);
        }
    }
    NotchStudioModel turkish = studioModel();
    turkish.language = dovu::DovuLanguage::tr;
    turkish.calendarPermission = Permission::denied;
    EXPECT_EQ(NotchPreferencesStudioView{turkish}.calendarStatusText(), "Takvim dosyaları okunamıyor");
}

// Not determined says why when the desktop's calendar server is out of reach.
TEST(NotchStudioPrivacy, notDeterminedNamesTheReasonTheServerGaveNone) {
    using State = platform::CalendarServerState;
    const std::pair<State, const char*> rows[] = {
        {State::absent, "Not requested yet (zero popups on launch)"},
        {State::connecting, "Connecting to the desktop calendar…"},
        {State::noSessionBus, "No session bus, so the desktop calendar cannot be reached."},
        {State::unavailable, "The desktop calendar server (Evolution Data Server) is not available."},
    };
    for (const auto& [state, text] : rows) {
        SCOPED_TRACE(text);
        NotchStudioModel model = studioModel();
        model.calendarPermission = Permission::notDetermined;
        model.calendarServerState = state;
        EXPECT_EQ(NotchPreferencesStudioView{model}.calendarStatusText(), text);
    }
}

// Connected only once every calendar answered; each of the server's calendars tells its own
// state.
TEST(NotchStudioPrivacy, authorizedTellsTheServersStateAndEachCalendarsOwn) {
    using State = platform::CalendarServerState;
    using Kind = platform::CalendarSourceRecord::Kind;
    const std::pair<State, const char*> rows[] = {
        {State::connected, "Connected \u2014 showing next 24h meetings"},
        {State::absent, "Connected \u2014 showing next 24h meetings"},
        {State::loading, "Loading calendars\u2026"},
        {State::calendarsUnreachable, "Calendar server not reachable: \u201cWork\u201d: no factory"},
    };
    for (const auto& [state, text] : rows) {
        SCOPED_TRACE(text);
        NotchStudioModel model = studioModel();
        model.calendarPermission = Permission::authorized;
        model.calendarServerState = state;
        model.calendarServerProblem = "\u201cWork\u201d: no factory";
        EXPECT_EQ(NotchPreferencesStudioView{model}.calendarStatusText(), text);
    }
    NotchStudioModel model = studioModel();
    model.calendarPermission = Permission::authorized;
    model.calendarSources = {
        {Kind::server, "Personal", std::nullopt, false, true, false, ""},
        {Kind::server, "Team", std::nullopt, false, true, true, ""},
        {Kind::server, "Work", std::nullopt, false, false, false, "no factory"},
    };
    const auto tree = laidOut(model, showing(Section::shelfAndPrivacy));
    std::vector<std::string> states;
    for (const auto& node : test::findEvery(tree, "calendarSourceState")) {
        states.push_back(node.text().value_or(""));
    }
    EXPECT_EQ(states, (std::vector<std::string>{"loading\u2026", "cannot be read: no factory"}));
}

// The calendar row lists what is read: the server's calendars by name, files and folders by
// path; the ones the user added can be removed, and more can be added.
TEST(NotchStudioPrivacy, calendarSourcesAreListedAddedAndRemoved) {
    using Kind = platform::CalendarSourceRecord::Kind;
    auto log = std::make_shared<test::StudioActionLog>();
    auto actions = std::const_pointer_cast<NotchStudioActions>(test::recordingActions(log));
    actions->addCalendarSources = [log] { log->calls.push_back("addCalendarSources"); };
    actions->removeCalendarSource = [log](const std::filesystem::path& path) {
        log->calls.push_back("remove " + path.string());
    };
    NotchStudioModel model = studioModel(log);
    model.actions = actions;
    model.calendarPermission = Permission::authorized;
    model.calendarSources = {
        {Kind::server, "Personal", std::nullopt, false, true},
        {Kind::folder, "/home/me/.calendars/work", "/home/me/.calendars/work", false, true},
        {Kind::file, "/srv/team.ics", "/srv/team.ics", true, true},
        {Kind::file, "/srv/gone.ics", "/srv/gone.ics", true, false},
    };
    const auto tree = laidOut(model, showing(Section::shelfAndPrivacy));
    std::vector<std::string> shown;
    for (const auto& node : test::findEvery(tree, "calendarSource")) {
        shown.push_back(node.text().value_or(""));
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Personal", "/home/me/.calendars/work", "/srv/team.ics", "/srv/gone.ics"}));
    EXPECT_TRUE(tree.findText("cannot be read"));
    const auto removeButtons = test::findEvery(tree, "removeCalendarSource");
    ASSERT_EQ(removeButtons.size(), 2u);
    ASSERT_TRUE(tree.perform(tree.firstActionIn(removeButtons[0])));
    ASSERT_TRUE(press(tree, "addCalendarSources"));
    EXPECT_EQ(log->calls, (std::vector<std::string>{"remove /srv/team.ics", "addCalendarSources"}));
}

} // namespace
} // namespace notch
