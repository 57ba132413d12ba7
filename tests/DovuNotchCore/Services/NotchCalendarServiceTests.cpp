#include "DovuNotchCore/Services/NotchCalendarService.hpp"
#include "Platform/Core/Calendar/IcalCalendarStore.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "fakes/FakeCalendarStore.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace std::chrono;
using notch::NotchCalendarPermissionStatus;
using notch::NotchCalendarService;
using notch::NotchMeetingProvider;
using platform::CalendarAccess;
using platform::CalendarEventRecord;

namespace {

const platform::SystemTime now = *platform::IsoDate::parse("2026-03-02T12:00:00Z");

CalendarEventRecord event(std::optional<std::string> title, platform::SystemTime start,
                          platform::SystemTime::duration length = minutes(30)) {
    CalendarEventRecord record;
    record.identifier = title ? "id-" + *title : std::string("id-untitled");
    record.title = std::move(title);
    record.start = start;
    record.end = start + length;
    record.calendarTitle = "Work";
    return record;
}

std::vector<std::string> titles(const std::vector<notch::NotchCalendarEvent>& events) {
    std::vector<std::string> result;
    for (const auto& event : events) {
        result.push_back(event.title);
    }
    return result;
}

class CalendarServiceTest : public testing::Test {
protected:
    std::shared_ptr<fakes::FakeCalendarStore> store = std::make_shared<fakes::FakeCalendarStore>();
    NotchCalendarService service{store};
};

} // namespace

TEST_F(CalendarServiceTest, statusMapping) {
    const std::pair<CalendarAccess, NotchCalendarPermissionStatus> rows[] = {
        {CalendarAccess::notDetermined, NotchCalendarPermissionStatus::notDetermined},
        {CalendarAccess::restricted, NotchCalendarPermissionStatus::restricted},
        {CalendarAccess::denied, NotchCalendarPermissionStatus::denied},
        {CalendarAccess::fullAccess, NotchCalendarPermissionStatus::authorized},
        {CalendarAccess::writeOnly, NotchCalendarPermissionStatus::denied},
    };
    for (const auto& [access, status] : rows) {
        store->access = access;
        EXPECT_EQ(service.authorizationStatus(), status);
    }
    store->access = CalendarAccess::writeOnly;
    store->records = {event("Standup", now + minutes(5))};
    EXPECT_TRUE(service.fetchUpcomingEvents(now, 24, 12).empty());
    EXPECT_EQ(store->queries, 0);
}

TEST_F(CalendarServiceTest, requestAccessAsksOnlyWhenNotDetermined) {
    store->access = CalendarAccess::denied;
    EXPECT_EQ(service.requestAccess(), NotchCalendarPermissionStatus::denied);
    EXPECT_EQ(store->requests, 0);
    store->access = CalendarAccess::notDetermined;
    store->accessAfterRequest = CalendarAccess::fullAccess;
    EXPECT_EQ(service.requestAccess(), NotchCalendarPermissionStatus::authorized);
    EXPECT_EQ(store->requests, 1);
}

TEST_F(CalendarServiceTest, windowAndWhatIsListed) {
    auto allDay = event("Holiday", now - hours(12), hours(24));
    allDay.isAllDay = true;
    allDay.notes = "https://meet.google.com/abc-defg-hij";
    store->records = {
        event("Ongoing", now - minutes(10)), event("EndedASecondAgo", now - minutes(30) - seconds(1)),
        event("EndsNow", now - minutes(30)), allDay,
        event("Later", now + hours(3)),
    };
    EXPECT_EQ(titles(service.fetchUpcomingEvents(now, 24, 12)), (std::vector<std::string>{"Ongoing", "Later"}));
    EXPECT_EQ(store->lastWindow.first, now - seconds(900));
    EXPECT_EQ(store->lastWindow.second, now + hours(24));

    EXPECT_EQ(titles(service.fetchUpcomingEvents(now, 0.25, 12)), (std::vector<std::string>{"Ongoing"}));
    EXPECT_EQ(store->lastWindow.second, now + hours(1));
    EXPECT_EQ(service.fetchUpcomingEvents(now, NAN, 0).size(), 1u);
}

TEST_F(CalendarServiceTest, orderByStartThenTitle) {
    store->records = {event("Beta", now + hours(1)), event("Alpha", now + hours(1)),
                      event(std::nullopt, now + hours(1)), event("First", now + minutes(5))};
    EXPECT_EQ(titles(service.fetchUpcomingEvents(now, 24, 12)),
              (std::vector<std::string>{"First", "Untitled Event", "Alpha", "Beta"}));
    EXPECT_EQ(service.fetchUpcomingEvents(now, 24, 2).size(), 2u);
}

TEST_F(CalendarServiceTest, recordsCarryTheirLinkAndIdentity) {
    auto blank = event("   ", now + minutes(5));
    blank.identifier = "store-id";
    auto meeting = event("Sync", now + minutes(10));
    meeting.notes = "Agenda https://docs.example.com/a then https://acme.zoom.us/j/42.";
    auto document = event("Read", now + minutes(15));
    document.url = "https://docs.example.com/a";
    auto anonymous = event(std::nullopt, now + minutes(20));
    anonymous.identifier.reset();
    auto untitled = event("Named", now + minutes(25));
    untitled.identifier.reset();
    untitled.calendarTitle.reset();
    store->records = {blank, meeting, document, anonymous, untitled};

    const auto events = service.fetchUpcomingEvents(now, 24, 12);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].title, "Untitled Event");
    EXPECT_EQ(events[0].id, "store-id");
    EXPECT_EQ(events[1].meetingURL, "https://acme.zoom.us/j/42");
    EXPECT_EQ(events[1].provider, NotchMeetingProvider::zoom);
    EXPECT_EQ(events[1].calendarTitle, "Work");
    EXPECT_EQ(events[2].meetingURL, std::nullopt);
    EXPECT_EQ(events[2].provider, NotchMeetingProvider::other);
    EXPECT_EQ(events[3].id, "evt-1772454000.0");
    EXPECT_EQ(events[4].id, "Named-1772454300.0");
    EXPECT_EQ(events[4].calendarTitle, std::nullopt);
}

TEST_F(CalendarServiceTest, fetchOffTheUiThreadReportsOnTheMainQueue) {
    store->records = {event("Standup", now + minutes(5))};
    platform::ImmediateExecutor background;
    platform::ManualMainQueue main;
    std::optional<std::vector<notch::NotchCalendarEvent>> delivered;
    service.fetchUpcomingEvents(now, 24, 12, background, main, [&](auto events) { delivered = events; });
    EXPECT_FALSE(delivered);
    main.drain();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(titles(*delivered), (std::vector<std::string>{"Standup"}));
}

// A minutely event whose every occurrence lasts years is one row, the one that began last, and
// leaves room for the meeting beside it.
TEST(CalendarServiceLongOccurrences, anEventRepeatingFasterThanItEndsIsOneRow) {
    testing_support::TemporaryDirectory folder;
    std::ofstream(folder / "long.ics") << "BEGIN:VCALENDAR\nVERSION:2.0\n"
                                          "BEGIN:VEVENT\nUID:forever\nSUMMARY:Forever\nDTSTART:20260302T100000Z\n"
                                          "DURATION:P9490D\nRRULE:FREQ=MINUTELY\nEND:VEVENT\n"
                                          "BEGIN:VEVENT\nUID:sync\nSUMMARY:Sync\nDTSTART:20260302T124000Z\n"
                                          "DTEND:20260302T131000Z\nEND:VEVENT\nEND:VCALENDAR\n";
    const NotchCalendarService service(std::make_shared<platform::IcalCalendarStore>(std::vector{folder / "long.ics"}));
    std::vector<std::string> listed;
    for (const auto& event : service.fetchUpcomingEvents(now, 24, 12)) {
        listed.push_back(event.title + " " + platform::IsoDate::format(event.startDate));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Forever 2026-03-02T12:00:00Z", "Sync 2026-03-02T12:40:00Z"}));
}

// Occurrences that end within the window are each their own row.
TEST_F(CalendarServiceTest, occurrencesEndingInTheWindowStayApart) {
    for (const int hour : {1, 2, 3}) {
        auto occurrence = event("Standup", now + hours(hour));
        occurrence.seriesIdentifier = "standup";
        occurrence.identifier = "standup/" + std::to_string(hour);
        store->records.push_back(occurrence);
    }
    EXPECT_EQ(titles(service.fetchUpcomingEvents(now, 24, 12)),
              (std::vector<std::string>{"Standup", "Standup", "Standup"}));
}
