// The calendar service over the real readers: the desktop's calendar server on a private bus,
// iCalendar files, and the same vdir read by another program.
#include "DovuNotchCore/Services/NotchCalendarService.hpp"
#include "Platform/Core/Calendar/EdsCalendarStore.hpp"
#include "Platform/Core/Calendar/IcalCalendarStore.hpp"
#include "Platform/Core/Calendar/MergedCalendarStore.hpp"
#include "support/ChildProcess.hpp"
#include "support/Deadline.hpp"
#include "support/FakeCalendarServer.hpp"
#include "support/PrivateCalendarServer.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using notch::NotchCalendarEvent;
using notch::NotchCalendarService;
using notch::NotchMeetingProvider;
using platform::IsoDate;
using platform::SystemTime;

namespace {

SystemTime at(const char* text) {
    return *IsoDate::parse(text);
}

// "<title> <start> <end>" in UTC, per event.
std::vector<std::string> lines(const std::vector<NotchCalendarEvent>& events) {
    std::vector<std::string> result;
    for (const auto& event : events) {
        result.push_back(event.title + " " + IsoDate::format(event.startDate) + " " + IsoDate::format(event.endDate));
    }
    return result;
}

template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The calendar server's home, data, settings and cache folders in `folder`.
void usePrivateHome(testing_support::ScopedEnvironment& environment,
                    const testing_support::TemporaryDirectory& folder) {
    environment.set("HOME", folder.path().string())
        .set("XDG_DATA_HOME", (folder / "data").string())
        .set("XDG_CONFIG_HOME", (folder / "config").string())
        .set("XDG_CACHE_HOME", (folder / "cache").string())
        .set("GSETTINGS_BACKEND", "memory");
}

const char* const designReview = "BEGIN:VEVENT\nUID:review@example.com\nSUMMARY:Design review\n"
                                 "DTSTART:20260302T100000Z\nDTEND:20260302T103000Z\n"
                                 "DESCRIPTION:Join https://meet.google.com/abc-defg-hij\nEND:VEVENT\n";

} // namespace

TEST(NotchCalendarServiceDesktop, listsTheCalendarServersEventsAndFollowsItsChanges) {
    testing_support::PrivateCalendarServer server("Team");
    if (!server.started()) {
        GTEST_SKIP() << "the desktop calendar server cannot start here: " << server.reason();
    }
    ASSERT_TRUE(server.add(designReview)) << server.reason();
    ASSERT_TRUE(server.add("BEGIN:VEVENT\nUID:standup@example.com\nSUMMARY:Standup\n"
                           "DTSTART;TZID=Europe/Berlin:20260302T093000\nDTEND;TZID=Europe/Berlin:20260302T094500\n"
                           "RRULE:FREQ=DAILY;COUNT=5\nEND:VEVENT\n"))
        << server.reason();
    ASSERT_TRUE(server.changeOccurrence("BEGIN:VEVENT\nUID:standup@example.com\nSUMMARY:Standup (moved)\n"
                                        "RECURRENCE-ID;TZID=Europe/Berlin:20260303T093000\n"
                                        "DTSTART;TZID=Europe/Berlin:20260303T110000\n"
                                        "DTEND;TZID=Europe/Berlin:20260303T111500\nEND:VEVENT\n"))
        << server.reason();

    // The same meeting in a file the user added is listed once.
    testing_support::TemporaryDirectory folder;
    std::ofstream(folder / "copy.ics") << "BEGIN:VCALENDAR\nVERSION:2.0\n" << designReview << "END:VCALENDAR\n";
    auto eds = std::make_shared<platform::EdsCalendarStore>();
    auto files = std::make_shared<platform::IcalCalendarStore>(std::vector<std::filesystem::path>{folder / "copy.ics"});
    NotchCalendarService service(std::make_shared<platform::MergedCalendarStore>(
        std::vector<std::shared_ptr<platform::CalendarStore>>{eds, files}));
    // Open, but no window listed yet.
    ASSERT_EQ(eds->waitUntilAnswered(10s), platform::CalendarServerState::loading);
    EXPECT_EQ(service.authorizationStatus(), notch::NotchCalendarPermissionStatus::authorized);

    const auto now = at("2026-03-02T08:00:00Z");
    const auto events = service.fetchUpcomingEvents(now, 50, 12);
    EXPECT_EQ(lines(events), (std::vector<std::string>{
                                 "Standup 2026-03-02T08:30:00Z 2026-03-02T08:45:00Z",
                                 "Design review 2026-03-02T10:00:00Z 2026-03-02T10:30:00Z",
                                 "Standup (moved) 2026-03-03T10:00:00Z 2026-03-03T10:15:00Z",
                                 "Standup 2026-03-04T08:30:00Z 2026-03-04T08:45:00Z",
                             }));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(service.serverState(), platform::CalendarServerState::connected);
    EXPECT_EQ(events[1].meetingURL, "https://meet.google.com/abc-defg-hij");
    EXPECT_EQ(events[1].provider, NotchMeetingProvider::googleMeet);
    EXPECT_EQ(events[1].calendarTitle, "Team");

    bool listed = false;
    for (const auto& calendar : service.connectedCalendars()) {
        listed = listed || (calendar.kind == platform::CalendarSourceRecord::Kind::server && calendar.title == "Team");
    }
    EXPECT_TRUE(listed);

    // A meeting added by another program reaches the service without a restart, and the
    // service says so.
    const auto retro = "Retro 2026-03-02T15:00:00Z 2026-03-02T16:00:00Z";
    const auto listsRetro = [&] {
        const auto listed = lines(service.fetchUpcomingEvents(now, 50, 12));
        return std::find(listed.begin(), listed.end(), retro) != listed.end();
    };
    ASSERT_FALSE(listsRetro());
    std::this_thread::sleep_for(300ms); // the notice of the connection itself has passed
    std::atomic<int> changes = 0;
    const auto subscription = service.observeChanges([&] { ++changes; });
    ASSERT_TRUE(server.add("BEGIN:VEVENT\nUID:retro@example.com\nSUMMARY:Retro\nDTSTART:20260302T150000Z\n"
                           "DTEND:20260302T160000Z\nEND:VEVENT\n"))
        << server.reason();
    ASSERT_TRUE(eventually([&] { return changes > 0; }));
    EXPECT_TRUE(listsRetro());
}

// The store follows the desktop's settings: a calendar renamed, switched off and on again, and
// an event removed by another program.
TEST(NotchCalendarServiceDesktop, followsTheCalendarsTheDesktopRenamesAndSwitchesOff) {
    testing_support::PrivateCalendarServer server("Team");
    if (!server.started()) {
        GTEST_SKIP() << "the desktop calendar server cannot start here: " << server.reason();
    }
    ASSERT_TRUE(server.add(designReview)) << server.reason();
    const platform::EdsCalendarStore store;
    ASSERT_EQ(store.waitUntilAnswered(10s), platform::CalendarServerState::loading);
    const auto listed = [&] {
        std::vector<std::string> result;
        for (const auto& event : store.events(at("2026-03-02T00:00:00Z"), at("2026-03-03T00:00:00Z"))) {
            result.push_back(event.title.value_or("") + " in " + event.calendarTitle.value_or(""));
        }
        return result;
    };
    const auto hasCalendar = [&](const std::string& title) {
        const auto calendars = store.calendars();
        return std::any_of(calendars.begin(), calendars.end(), [&](const auto& each) { return each.title == title; });
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(listed(), Lines{"Design review in Team"});

    ASSERT_TRUE(server.describe("Work", true)) << server.reason();
    EXPECT_TRUE(eventually([&] { return listed() == Lines{"Design review in Work"}; })) << listed().size();
    ASSERT_TRUE(server.describe("Work", false)) << server.reason();
    EXPECT_TRUE(eventually([&] { return !hasCalendar("Work") && listed().empty(); }));
    ASSERT_TRUE(server.describe("Work", true)) << server.reason();
    EXPECT_TRUE(eventually([&] { return listed() == Lines{"Design review in Work"}; }));

    ASSERT_TRUE(server.remove("review@example.com")) << server.reason();
    EXPECT_TRUE(eventually([&] { return listed().empty(); }));
    EXPECT_TRUE(hasCalendar("Work"));
}

// A calendar factory that ends while the bus cannot start it again leaves its calendar
// unreachable, never empty; once the factory is back, the calendar is read again by itself.
TEST(NotchCalendarServiceDesktop, aCalendarComesBackWhenItsFactoryDoes) {
    testing_support::PrivateCalendarServer server("Team");
    if (!server.started()) {
        GTEST_SKIP() << "the desktop calendar server cannot start here: " << server.reason();
    }
    ASSERT_TRUE(server.add(designReview)) << server.reason();
    const platform::EdsCalendarStore store;
    ASSERT_NE(store.waitUntilAnswered(10s), platform::CalendarServerState::connecting);
    const auto listed = [&] { return store.events(at("2026-03-02T00:00:00Z"), at("2026-03-03T00:00:00Z")).size(); };
    ASSERT_EQ(listed(), 1u);
    EXPECT_EQ(store.serverState(), platform::CalendarServerState::connected);

    ASSERT_TRUE(server.stopFactory()) << server.reason();
    // Each calendar hears of its backend's end in its own time.
    const auto team = [&] {
        const auto calendars = store.calendars();
        const auto found =
            std::find_if(calendars.begin(), calendars.end(), [](const auto& each) { return each.title == "Team"; });
        return found != calendars.end() ? *found : platform::CalendarSourceRecord{};
    };
    ASSERT_TRUE(eventually([&] {
        return !team().isReadable && store.serverState() == platform::CalendarServerState::calendarsUnreachable;
    }));
    EXPECT_EQ(listed(), 0u);
    EXPECT_FALSE(team().problem.empty());
    // Every calendar fails alike: the reason is told once, without a calendar's name.
    EXPECT_TRUE(eventually([&] { return store.serverProblem() == team().problem; })) << store.serverProblem();

    // The store's next try starts the factory itself.
    server.restoreFactory();
    EXPECT_TRUE(eventually([&] { return listed() == 1u; }, 30s));
    EXPECT_TRUE(eventually([&] { return store.serverState() == platform::CalendarServerState::connected; }, 30s));
    EXPECT_TRUE(store.serverProblem().empty());

    // A factory started by the desktop is taken up at once.
    ASSERT_TRUE(server.stopFactory()) << server.reason();
    ASSERT_TRUE(eventually([&] { return store.serverState() == platform::CalendarServerState::calendarsUnreachable; }));
    server.restoreFactory();
    ASSERT_TRUE(server.startFactory()) << server.reason();
    EXPECT_TRUE(eventually([&] { return listed() == 1u; }, 30s));
    EXPECT_TRUE(eventually([&] { return store.serverState() == platform::CalendarServerState::connected; }, 30s));
}

namespace {

// A store of the server on a bus that offers only what `options` say, beside a calendar file.
struct FakeServerSetup {
    explicit FakeServerSetup(testing_support::FakeCalendarServer::Options options)
        : fake(bus.address(), std::move(options), {meetingAtTen}) {
        environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
        std::ofstream(folder / "local.ics") << "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:local@example.com\n"
                                               "SUMMARY:Local meeting\nDTSTART:20260302T093000Z\n"
                                               "DTEND:20260302T094500Z\nEND:VEVENT\nEND:VCALENDAR\n";
    }

    bool started() const { return bus.started() && fake.started(); }
    std::vector<std::string> logged() const {
        std::lock_guard lock(mutex);
        return lines;
    }

    static constexpr const char* meetingAtTen = "BEGIN:VEVENT\nUID:server@example.com\nSUMMARY:Server meeting\n"
                                                "DTSTART:20260302T100000Z\nDTEND:20260302T103000Z\nEND:VEVENT\n";

    testing_support::TemporaryDirectory services;
    testing_support::PrivateSessionBus bus{testing_support::BusAudience::owner, services.path()};
    testing_support::FakeCalendarServer fake;
    testing_support::ScopedEnvironment environment;
    testing_support::TemporaryDirectory folder;
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    std::shared_ptr<platform::EdsCalendarStore> eds =
        std::make_shared<platform::EdsCalendarStore>([this](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        });
    NotchCalendarService service{
        std::make_shared<platform::MergedCalendarStore>(std::vector<std::shared_ptr<platform::CalendarStore>>{
            eds, std::make_shared<platform::IcalCalendarStore>(std::vector{folder / "local.ics"})})};
};

} // namespace

// A server whose calendar interface is newer than the store knows counts as unreachable, says
// which version it offers, and the calendar files are still read.
TEST(NotchCalendarServiceDesktop, aCalendarInterfaceOfUnknownVersionLeavesTheFilesRead) {
    FakeServerSetup setup({.calendarsName = "org.gnome.evolution.dataserver.Calendar9", .hasFactory = false});
    if (!setup.started()) {
        GTEST_SKIP() << "no bus daemon here";
    }
    EXPECT_EQ(setup.eds->waitUntilAnswered(10s), platform::CalendarServerState::unavailable);
    EXPECT_EQ(setup.service.requestAccess(), notch::NotchCalendarPermissionStatus::authorized);
    EXPECT_EQ(lines(setup.service.fetchUpcomingEvents(at("2026-03-02T09:00:00Z"), 24, 12)),
              std::vector<std::string>{"Local meeting 2026-03-02T09:30:00Z 2026-03-02T09:45:00Z"});
    EXPECT_EQ(setup.service.serverState(), platform::CalendarServerState::unavailable);
    EXPECT_NE(setup.service.serverProblem().find("org.gnome.evolution.dataserver.Calendar9"), std::string::npos)
        << setup.service.serverProblem();
    // Asked again, the server is looked up again and still named once.
    EXPECT_EQ(setup.eds->requestFullAccess(), platform::CalendarAccess::notDetermined);
    const auto logged = setup.logged();
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) {
                                return line.find("org.gnome.evolution.dataserver.Calendar9 speaks") !=
                                       std::string::npos;
                            }),
              1);
}

// Calendars the factory hands out in an interface the store does not know cannot be read, and
// say so once; the calendar files are read.
TEST(NotchCalendarServiceDesktop, calendarsOfAnUnknownInterfaceLeaveTheFilesRead) {
    FakeServerSetup setup({.calendarsKnown = false});
    if (!setup.started()) {
        GTEST_SKIP() << "no bus daemon here";
    }
    ASSERT_NE(setup.eds->waitUntilAnswered(10s), platform::CalendarServerState::connecting);
    EXPECT_TRUE(
        eventually([&] { return setup.service.serverState() == platform::CalendarServerState::calendarsUnreachable; }));
    EXPECT_EQ(lines(setup.service.fetchUpcomingEvents(at("2026-03-02T09:00:00Z"), 24, 12)),
              std::vector<std::string>{"Local meeting 2026-03-02T09:30:00Z 2026-03-02T09:45:00Z"});
    EXPECT_NE(setup.service.serverProblem().find("does not know"), std::string::npos) << setup.service.serverProblem();
    // Tried again after a second: still told once.
    std::this_thread::sleep_for(1500ms);
    const auto logged = setup.logged();
    EXPECT_EQ(
        std::count_if(logged.begin(), logged.end(),
                      [](const std::string& line) { return line.find("they are not read") != std::string::npos; }),
        1)
        << testing::PrintToString(logged);
}

// Loading until the calendar's view has listed the whole window; the file's meeting shows
// meanwhile.
TEST(NotchCalendarServiceDesktop, aCalendarIsLoadingUntilItsViewCompletes) {
    FakeServerSetup setup({.completesViews = false});
    if (!setup.started()) {
        GTEST_SKIP() << "no bus daemon here";
    }
    ASSERT_EQ(setup.eds->waitUntilAnswered(10s), platform::CalendarServerState::loading);
    const auto now = at("2026-03-02T09:00:00Z");
    EXPECT_EQ(lines(setup.service.fetchUpcomingEvents(now, 24, 12)),
              (std::vector<std::string>{"Local meeting 2026-03-02T09:30:00Z 2026-03-02T09:45:00Z",
                                        "Server meeting 2026-03-02T10:00:00Z 2026-03-02T10:30:00Z"}));
    EXPECT_EQ(setup.service.serverState(), platform::CalendarServerState::loading);
    const auto calendars = setup.eds->calendars();
    ASSERT_EQ(calendars.size(), 1u);
    EXPECT_TRUE(calendars[0].isLoading);

    std::atomic<int> changes = 0;
    const auto subscription = setup.service.observeChanges([&] { ++changes; });
    setup.fake.completeViews();
    EXPECT_TRUE(eventually([&] { return setup.service.serverState() == platform::CalendarServerState::connected; }));
    EXPECT_TRUE(eventually([&] { return changes > 0; }));
}

// With nothing of the calendar server running and no calendar of the user's in it, the store
// starts none of it; a calendar of the user's appearing, or the user turning to the calendar,
// starts it.
TEST(NotchCalendarServiceDesktop, theServerIsStartedOnlyWhenACalendarNeedsIt) {
    if (!std::filesystem::exists("/usr/libexec/evolution-source-registry")) {
        GTEST_SKIP() << "evolution-data-server is not installed";
    }
    for (const bool byNewSource : {true, false}) {
        SCOPED_TRACE(byNewSource ? "a new source" : "turned to");
        testing_support::TemporaryDirectory folder;
        testing_support::ScopedEnvironment environment;
        usePrivateHome(environment, folder);
        const auto sources = folder / "config" / "evolution" / "sources";
        std::filesystem::create_directories(sources);
        testing_support::PrivateCalendarServer::copyServiceFiles(folder / "services");
        testing_support::PrivateSessionBus bus(testing_support::BusAudience::owner, folder / "services");
        if (!bus.started()) {
            GTEST_SKIP() << "no bus daemon here";
        }
        environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            bus.address().c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        ASSERT_NE(connection, nullptr);
        const auto registryRuns = [connection] {
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                g_variant_new("(s)", "org.gnome.evolution.dataserver.Sources5"), G_VARIANT_TYPE("(b)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            gboolean owned = FALSE;
            if (reply != nullptr) {
                g_variant_get(reply, "(b)", &owned);
                g_variant_unref(reply);
            }
            return owned == TRUE;
        };
        {
            platform::EdsCalendarStore store;
            EXPECT_EQ(store.waitUntilAnswered(10s), platform::CalendarServerState::absent);
            EXPECT_EQ(store.authorizationStatus(), platform::CalendarAccess::notDetermined);
            EXPECT_FALSE(registryRuns());
            if (byNewSource) {
                std::ofstream(sources / "work.source") << "[Data Source]\nDisplayName=Work\nEnabled=true\n\n"
                                                          "[Calendar]\nBackendName=local\n";
            } else {
                store.activate();
            }
            EXPECT_TRUE(
                eventually([&] { return store.authorizationStatus() == platform::CalendarAccess::fullAccess; }, 30s));
            EXPECT_TRUE(registryRuns());
        }
        g_object_unref(connection);
    }
}

// The app may quit while the store still waits for the server to start: the store then ends
// at once.
TEST(NotchCalendarServiceDesktop, aStoreGoneWhileTheServerStartsEndsAtOnce) {
    testing_support::TemporaryDirectory folder;
    testing_support::ScopedEnvironment environment;
    usePrivateHome(environment, folder);
    testing_support::PrivateSessionBus bus;
    if (!bus.started() || !std::filesystem::exists("/usr/libexec/evolution-source-registry")) {
        GTEST_SKIP() << "no bus daemon or no desktop calendar server here";
    }
    environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
    testing_support::withinDeadline(20s, [] {
        for (int round = 0; round < 10; ++round) {
            platform::EdsCalendarStore store;
            store.activate();
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * round));
        }
        return 0;
    });
}

TEST(NotchCalendarServiceDesktop, withoutASessionBusTheServerIsNotDeterminedAndSaysWhy) {
    testing_support::TemporaryDirectory runtime;
    testing_support::ScopedEnvironment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt).set("XDG_RUNTIME_DIR", runtime.path().string());
    const platform::EdsCalendarStore store;
    EXPECT_EQ(store.waitUntilAnswered(10s), platform::CalendarServerState::noSessionBus);
    EXPECT_EQ(store.authorizationStatus(), platform::CalendarAccess::notDetermined);
    EXPECT_TRUE(store.events(at("2026-03-02T00:00:00Z"), at("2026-03-03T00:00:00Z")).empty());
}

// Another program that reads vdir folders (khal) and the service list the same events in the
// window: zones, a moved occurrence, floating times across the clock change, EXDATE, RDATE,
// DURATION and a calendar's own VTIMEZONE.
TEST(NotchCalendarServiceDesktop, aVdirReadsAsAnotherReaderSeesIt) {
    if (::access("/usr/bin/khal", X_OK) != 0) {
        GTEST_SKIP() << "khal is not installed (scripts/install-deps.sh installs it)";
    }
    const auto vdir = std::filesystem::path(DOVU_TEST_FIXTURES) / "calendar" / "vdir-team";
    testing_support::TemporaryDirectory folder;
    testing_support::ScopedEnvironment environment;
    environment.set("TZ", "America/New_York").set("HOME", folder.path().string());
    ::tzset();
    std::ofstream(folder / "config") << "[calendars]\n[[team]]\npath = " << vdir.string()
                                     << "\ntype = calendar\n[locale]\nlocal_timezone = America/New_York\n"
                                        "default_timezone = America/New_York\ntimeformat = %H:%M\n"
                                        "dateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                                        "datetimeformat = %Y-%m-%dT%H:%M\nlongdatetimeformat = %Y-%m-%dT%H:%M\n"
                                        "[sqlite]\npath = "
                                     << (folder / "khal.db").string() << "\n";
    {
        testing_support::ChildProcess khal({"khal", "-c", (folder / "config").string(), "list", "--format",
                                            "{title}|{start}|{end}|{all-day}", "--day-format", "", "2026-03-06",
                                            "2026-03-10"},
                                           {}, (folder / "khal.out").string());
        ASSERT_TRUE(eventually([&] { return !khal.isRunning(); }, 30s));
        ASSERT_EQ(khal.exitStatus(), 0);
    }
    std::vector<std::string> expected;
    std::ifstream output(folder / "khal.out");
    for (std::string line; std::getline(output, line);) {
        if (line.ends_with("|False")) {
            expected.push_back(line.substr(0, line.size() - 6));
        }
    }

    // From a quarter past midnight on the first day to the same time five days on.
    const NotchCalendarService service(std::make_shared<platform::IcalCalendarStore>(std::vector{vdir}));
    std::vector<std::string> listed;
    for (const auto& event : service.fetchUpcomingEvents(at("2026-03-06T05:15:00Z"), 5 * 24, 100)) {
        const auto local = [](SystemTime time) {
            const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
            std::tm parts{};
            ::localtime_r(&seconds, &parts);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M", &parts);
            return std::string(text);
        };
        listed.push_back(event.title + "|" + local(event.startDate) + "|" + local(event.endDate));
    }
    environment.set("TZ", std::nullopt);
    ::tzset();
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(expected.size(), 16u);
    EXPECT_EQ(listed, expected);
}

TEST(NotchCalendarServiceDesktop, aMegabyteLinkInAFileIsFoundWhole) {
    testing_support::TemporaryDirectory folder;
    const std::string link = "https://acme.zoom.us/j/42?pwd=" + std::string(1'000'000, 'x');
    std::ofstream(folder / "long.ics") << "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:long\nSUMMARY:Long\n"
                                          "DTSTART:20260302T100000Z\nDTEND:20260302T110000Z\nDESCRIPTION:Join "
                                       << link << "\nEND:VEVENT\nEND:VCALENDAR\n";
    const NotchCalendarService service(std::make_shared<platform::IcalCalendarStore>(std::vector{folder / "long.ics"}));
    const auto events = testing_support::withinDeadline(
        20s, [&] { return service.fetchUpcomingEvents(at("2026-03-02T09:00:00Z"), 24, 12); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].meetingURL, link);
    EXPECT_EQ(events[0].provider, NotchMeetingProvider::zoom);
}
