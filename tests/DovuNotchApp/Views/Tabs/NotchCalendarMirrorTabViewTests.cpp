#include "DovuNotchApp/Views/Tabs/NotchCalendarMirrorTabView.hpp"

#include "DovuNotchApp/Views/Tabs/TabTestModel.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "support/ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace notch {
namespace {

using namespace platform::ui;
using namespace std::chrono_literals;
using dovu::DovuLanguage;
using platform::Size;
using tabtest::laidOut;
using Permission = NotchCalendarPermissionStatus;
using Camera = NotchCameraState;
namespace tokens = dovu::DovuGlassTokens;

const Color accent = Color::hex(0x66D9EF);
const platform::SystemTime noon = std::chrono::sys_days{std::chrono::year{2026} / 12 / 21} + 12h;

NotchCalendarEvent meeting(std::string id, std::chrono::minutes fromNow, std::chrono::minutes length,
                           std::optional<std::string> link = std::nullopt,
                           NotchMeetingProvider provider = NotchMeetingProvider::other) {
    NotchCalendarEvent event;
    event.id = id;
    event.title = "Meeting " + id;
    event.startDate = noon + fromNow;
    event.endDate = event.startDate + length;
    event.meetingURL = std::move(link);
    event.provider = provider;
    return event;
}

struct Fixture {
    std::shared_ptr<tabtest::TabActionLog> log = std::make_shared<tabtest::TabActionLog>();
    NotchTabModel model;
    Fixture() {
        model.actions = tabtest::recordingTabActions(log);
        model.now = noon;
        model.calendarPermission = Permission::authorized;
    }
    LayoutTree tree(Size size = tabtest::standardTabArea) const {
        return laidOut(NotchCalendarMirrorTabView{model}.body(), size);
    }
    void tap(const LayoutTree& tree, const std::string& id) {
        const auto target = tree.find(TestId{id});
        ASSERT_TRUE(target) << id;
        EXPECT_TRUE(tree.tap(target.frame().center())) << id;
    }
};

TEST(NotchCalendarMirrorTab, densitySetsTheMirrorWidthAndTheGap) {
    for (const auto& [density, width, gap] :
         {std::tuple{NotchDensityMode::minimal, 148.0, 8.0}, {NotchDensityMode::standard, 196.0, 10.0}}) {
        Fixture f;
        f.model.settings.densityMode = density;
        const auto tree = f.tree();
        const auto calendar = tree.find(TestId{"calendarColumn"}).frame();
        const auto mirror = tree.find(TestId{"mirrorColumn"}).frame();
        EXPECT_EQ(mirror.width, width);
        EXPECT_EQ(mirror.height, tabtest::standardTabArea.height);
        EXPECT_DOUBLE_EQ(mirror.x - calendar.maxX(), gap);
        EXPECT_DOUBLE_EQ(calendar.x, 0);
        EXPECT_DOUBLE_EQ(mirror.maxX(), tabtest::standardTabArea.width);
    }
}

TEST(NotchCalendarMirrorTab, permissionChoosesTheCalendarContent) {
    struct Row {
        const char* name;
        Permission permission;
        DovuLanguage language;
        const char* title;
        const char* button;
        const char* call;
    };
    const Row rows[] = {
        {"undecided", Permission::notDetermined, DovuLanguage::en, "Connect Calendar Files", "Allow Access",
         "requestCalendar"},
        {"undecidedTurkish", Permission::notDetermined, DovuLanguage::tr, "Takvim Dosyalarını Bağla", "İzin Ver",
         "requestCalendar"},
        {"denied", Permission::denied, DovuLanguage::en, "Calendar Access Off", "Open Settings", "calendarSettings"},
        {"restricted", Permission::restricted, DovuLanguage::en, "Calendar Access Off", "Open Settings",
         "calendarSettings"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.model.calendarPermission = row.permission;
        f.model.language = row.language;
        const auto tree = f.tree();
        EXPECT_TRUE(tree.findText(row.title));
        EXPECT_EQ(tree.find(TestId{"ctaButton"}).text(), row.button);
        EXPECT_FALSE(tree.find(TestId{"calendarRefresh"}));
        EXPECT_FALSE(tree.find(TestId{"ctaSubtitle"}).textLayout()->truncated);
        f.tap(tree, "ctaButton");
        EXPECT_EQ(f.log->calls, (std::vector<std::string>{row.call}));
    }
    Fixture f;
    const auto tree = f.tree();
    EXPECT_TRUE(tree.find(TestId{"calendarEmpty"}));
    EXPECT_TRUE(tree.findText("Clear schedule for the next 24h"));
    EXPECT_EQ(tree.findSymbol("checkmark.seal").foregroundColor(), tokens::success);
    f.tap(tree, "calendarRefresh");
    EXPECT_EQ(f.log->calls, (std::vector<std::string>{"refreshCalendar"}));
}

TEST(NotchCalendarMirrorTab, listShowsTheFirstFiveEventsInOrder) {
    Fixture f;
    for (int i = 0; i < 8; ++i) {
        f.model.calendarEvents.push_back(meeting("e" + std::to_string(i), std::chrono::minutes(30 + 30 * i), 20min));
    }
    const auto tree = f.tree(Size{436, 600});
    const auto rows = tabtest::findAllWithPrefix(tree, "event:");
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows[i - 1].frame().y, rows[i].frame().y);
    }
    EXPECT_TRUE(tree.findText("Meeting e4"));
    EXPECT_FALSE(tree.findText("Meeting e5"));
}

TEST(NotchCalendarMirrorTab, countdownPillMarksLiveMeetings) {
    struct Row {
        const char* name;
        NotchCalendarEvent event;
        DovuLanguage language;
        const char* pill;
        bool live;
    };
    const Row rows[] = {
        {"live", meeting("a", -10min, 30min), DovuLanguage::en, "LIVE", true},
        {"inNinetyMinutes", meeting("b", 90min, 60min), DovuLanguage::en, "1h 30m", false},
        {"inNinetyMinutesTurkish", meeting("b", 90min, 60min), DovuLanguage::tr, "1s 30dk", false},
        {"endedSinceTheFetch", meeting("c", -60min, 30min), DovuLanguage::en, "<1m", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.model.language = row.language;
        f.model.calendarEvents = {row.event};
        const auto tree = f.tree();
        const auto pill = tree.find(TestId{"countdown"});
        EXPECT_EQ(pill.text(), row.pill);
        EXPECT_EQ(pill.foregroundColor(), row.live ? Color::black.opacity(0.9) : accent);
    }
}

TEST(NotchCalendarMirrorTab, joinOffersOnlyWebLinksAndNamesTheProvider) {
    struct Row {
        const char* name;
        std::optional<std::string> link;
        NotchMeetingProvider provider;
        const char* symbol; // none: no Join button
        const char* help;
    };
    const Row rows[] = {
        {"teams", "https://teams.example.com/l/meet/1", NotchMeetingProvider::teams, "person.2.wave.2.fill", "Teams"},
        {"zoomHttp", "http://zoom.example.com/j/1", NotchMeetingProvider::zoom, "video.bubble.fill", "Zoom"},
        {"noLink", std::nullopt, NotchMeetingProvider::other, nullptr, nullptr},
        {"fileLink", "file:///etc/passwd", NotchMeetingProvider::other, nullptr, nullptr},
        {"scriptLink", "javascript:alert(1)", NotchMeetingProvider::other, nullptr, nullptr},
        {"customScheme", "zoommtg://zoom.example.com/join", NotchMeetingProvider::zoom, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.model.calendarEvents = {meeting("a", 30min, 30min, row.link, row.provider)};
        const auto tree = f.tree();
        const auto join = tree.find(TestId{"join"});
        ASSERT_EQ(bool(join), row.symbol != nullptr);
        EXPECT_TRUE(tree.find(TestId{"timeRange"}));
        if (row.symbol) {
            EXPECT_TRUE(tree.findSymbol(row.symbol));
            EXPECT_EQ(tree.helpAt(join.frame().center()), row.help);
            f.tap(tree, "join");
            EXPECT_EQ(f.log->calls, (std::vector<std::string>{"join " + *row.link}));
        }
    }
}

// The Join capsule keeps its one-line width in every density, a meeting an hour or more away
// included: the title gives way, and the row stays inside the column.
TEST(NotchCalendarMirrorTab, joinKeepsItsWidthAndTheTitleGivesWay) {
    for (const auto density : {NotchDensityMode::minimal, NotchDensityMode::standard}) {
        SCOPED_TRACE(static_cast<int>(density));
        Fixture f;
        f.model.settings.densityMode = density;
        f.model.calendarEvents = {
            meeting("a", 90min, 30min, "https://zoom.example.com/j/1", NotchMeetingProvider::zoom)};
        f.model.calendarEvents[0].title = "Quarterly planning with the whole product group";
        const auto tree = f.tree();
        const auto join = tree.find(TestId{"join"});
        const auto joinText = join ? tree.findText("Join") : ElementRef();
        ASSERT_TRUE(joinText);
        ASSERT_TRUE(joinText.textLayout());
        EXPECT_FALSE(joinText.textLayout()->truncated);
        EXPECT_EQ(joinText.textLayout()->lines.size(), 1u);
        const auto title = tree.findText("Quarterly planning with the whole product group");
        ASSERT_TRUE(title);
        EXPECT_TRUE(title.textLayout()->truncated);
        const auto row = tree.find(TestId{"event:a"});
        const auto column = tree.find(TestId{"calendarColumn"});
        EXPECT_GE(row.frame().minX(), column.frame().minX());
        EXPECT_LE(row.frame().maxX(), column.frame().maxX());
        EXPECT_LE(join.frame().maxX(), row.frame().maxX());
    }
}

// The 24-hour clock in the system's zone; the start's date leads on any other day than today.
TEST(NotchCalendarMirrorTab, timeRangeShowsTheDateOfEventsNotStartingToday) {
    testing_support::ScopedEnvironment environment;
    environment.set("TZ", "UTC");
    ::tzset();
    const std::pair<NotchCalendarEvent, const char*> rows[] = {
        {meeting("later", 2h, 60min), "14:00 \u2013 15:00"},
        {meeting("overnight", 11h, 120min), "23:00 \u2013 01:00"},
        {meeting("tomorrow", 13h, 30min), "2026-12-22 01:00 \u2013 01:30"},
        {meeting("running", -100h, 200h), "2026-12-17 08:00 \u2013 16:00"},
    };
    for (const auto& [event, label] : rows) {
        EXPECT_EQ(NotchCalendarMirrorTabView::timeRangeLabel(event, noon), label) << event.id;
    }
    environment.set("TZ", std::nullopt);
    ::tzset();
}

// Until every calendar answered, the tab never calls the schedule clear: it says the calendars
// are loading, or that the server is out of reach and why, also beside the events it has.
TEST(NotchCalendarMirrorTab, tellsLoadingAndUnreachableCalendarsInsteadOfAClearSchedule) {
    using State = platform::CalendarServerState;
    struct Row {
        State state;
        DovuLanguage language;
        bool hasEvent;
        const char* notice; // none: the calendar says nothing of the server
    };
    const Row rows[] = {
        {State::loading, DovuLanguage::en, false, "Loading calendars\u2026"},
        {State::connecting, DovuLanguage::tr, false, "Takvimler y\u00fckleniyor\u2026"},
        {State::calendarsUnreachable, DovuLanguage::en, false,
         "Calendar server not reachable: \u201cWork\u201d: The name is not activatable"},
        {State::unavailable, DovuLanguage::tr, true,
         "Takvim sunucusuna ula\u015f\u0131lam\u0131yor: \u201cWork\u201d: The name is not activatable"},
        {State::loading, DovuLanguage::en, true, "Loading calendars\u2026"},
        {State::connected, DovuLanguage::en, false, nullptr},
        {State::absent, DovuLanguage::en, true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        Fixture f;
        f.model.language = row.language;
        f.model.calendarServerState = row.state;
        f.model.calendarServerProblem = "\u201cWork\u201d: The name is not activatable";
        if (row.hasEvent) {
            f.model.calendarEvents = {meeting("local", 40min, 30min)};
        }
        const auto tree = f.tree();
        EXPECT_EQ(bool(tree.find(TestId{"event:local"})), row.hasEvent);
        EXPECT_EQ(bool(tree.find(TestId{"calendarEmpty"})), !row.hasEvent && row.notice == nullptr);
        if (row.notice != nullptr) {
            EXPECT_EQ(tree.find(TestId{"calendarNotice"}).text(), row.notice);
        } else {
            EXPECT_FALSE(tree.find(TestId{"calendarNotice"}));
        }
    }
}

TEST(NotchCalendarMirrorTab, standbyPanelTellsTheCameraState) {
    struct Row {
        const char* name;
        bool enabled;
        Camera state;
        NotchDensityMode density;
        const char* icon;
        bool accentIcon;
        const char* shown; // test id or text
        const char* tapCall;
    };
    const auto standard = NotchDensityMode::standard;
    const auto minimal = NotchDensityMode::minimal;
    const Row rows[] = {
        {"disabled", false, Camera::off, standard, "camera.viewfinder", false, "Disabled in Preferences", nullptr},
        {"disabledDenied", false, Camera::permissionDenied, standard, "video.slash.fill", false,
         "Disabled in Preferences", nullptr},
        {"neverUsed", true, Camera::off, standard, "camera.viewfinder", true, "checkCamera", "toggleMirror"},
        {"denied", true, Camera::permissionDenied, standard, "video.slash.fill", true, "cameraSettings",
         "cameraSettings"},
        {"unavailableOffersNoButton", true, Camera::unavailable, minimal, "camera.viewfinder", true, "noCamera",
         nullptr},
        {"asking", true, Camera::requestingPermission, standard, "camera.viewfinder", true, "cameraProgress", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.model.settings.mirrorEnabled = row.enabled;
        f.model.settings.densityMode = row.density;
        f.model.cameraState = row.state;
        const auto tree = f.tree();
        const auto icon = tree.find(TestId{"mirrorIcon"});
        EXPECT_EQ(icon.symbolName(), row.icon);
        EXPECT_EQ(icon.foregroundColor(), row.accentIcon ? accent : tokens::textMuted);
        EXPECT_TRUE(tree.findText("Quick Mirror"));
        EXPECT_TRUE(tree.find(TestId{row.shown}) || tree.findText(row.shown)) << row.shown;
        if (row.tapCall) {
            f.tap(tree, row.shown);
            EXPECT_EQ(f.log->calls, (std::vector<std::string>{row.tapCall}));
        }
        if (row.state == Camera::unavailable) {
            EXPECT_EQ(tree.findText("No camera detected").foregroundColor(), tokens::warning);
            EXPECT_FALSE(tree.find(TestId{"checkCamera"}));
            EXPECT_FALSE(tree.tap(tree.find(TestId{"mirrorStandby"}).frame().center())) << "nothing to press";
        }
    }
    for (const auto density : {minimal, standard}) {
        Fixture f;
        f.model.settings.densityMode = density;
        const auto tree = f.tree();
        EXPECT_EQ(bool(tree.find(TestId{"mirrorFootnote"})), density == standard);
        EXPECT_EQ(tree.find(TestId{"mirrorIcon"}).font().size, density == standard ? 22 : 17);
        EXPECT_EQ(tree.find(TestId{"mirrorTitle"}).font().size, density == standard ? 11.5 : 10.5);
    }
}

TEST(NotchCalendarMirrorTab, livePreviewNeedsTheWishAndARunningCamera) {
    struct Row {
        bool active;
        Camera state;
        bool preview;
    };
    for (const Row& row : {Row{true, Camera::running, true}, Row{false, Camera::running, false},
                           Row{true, Camera::requestingPermission, false}, Row{true, Camera::unavailable, false}}) {
        Fixture f;
        f.model.isMirrorPreviewActive = row.active;
        f.model.cameraState = row.state;
        const auto tree = f.tree();
        EXPECT_EQ(bool(tree.find(TestId{"mirrorPreview"})), row.preview);
        EXPECT_EQ(bool(tree.find(TestId{"mirrorStandby"})), !row.preview);
        EXPECT_EQ(tree.find(TestId{"mirrorBorder"}).strokeColor()->color()
                      ? *tree.find(TestId{"mirrorBorder"}).strokeColor()->color()
                      : Color::clear,
                  row.active ? accent.opacity(0.6) : tokens::borderSubtle);
        if (row.preview) {
            f.tap(tree, "mirrorStop");
            EXPECT_EQ(f.log->calls, (std::vector<std::string>{"stopMirror"}));
        }
    }
}

} // namespace
} // namespace notch
