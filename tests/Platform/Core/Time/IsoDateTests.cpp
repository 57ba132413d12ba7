#include "Platform/Core/Time/IsoDate.hpp"

#include <gtest/gtest.h>

using namespace std::chrono;
using platform::IsoDate;
using platform::SystemTime;

namespace {

SystemTime utc(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss);
}

} // namespace

TEST(IsoDate, formatsUtcWithWholeSeconds) {
    EXPECT_EQ(IsoDate::format(utc(2026, 3, 1, 9, 30, 5)), "2026-03-01T09:30:05Z");
    EXPECT_EQ(IsoDate::format(utc(2026, 3, 1, 9, 30, 5) + milliseconds(999)), "2026-03-01T09:30:05Z");
    EXPECT_EQ(IsoDate::format(utc(1969, 12, 31, 23, 59, 59) + milliseconds(500)), "1969-12-31T23:59:59Z");
}

TEST(IsoDate, parsesTheInternetDateTimeForms) {
    const SystemTime expected = utc(2026, 3, 1, 9, 30, 5);
    struct Row {
        const char* text;
        SystemTime time;
    };
    const Row rows[] = {
        {"2026-03-01T09:30:05Z", expected},
        {"2026-03-01t09:30:05z", expected},
        {"2026-03-01T12:30:05+03:00", expected},
        {"2026-03-01T12:30:05+0300", expected},
        {"2026-03-01T04:30:05-05:00", expected},
        {"2026-03-01T09:30:05.250Z", expected + milliseconds(250)},
        {"2026-03-01T09:30:05.1234567891Z", expected + nanoseconds(123456789)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto parsed = IsoDate::parse(row.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, row.time);
    }
}

TEST(IsoDate, rejectsOtherForms) {
    for (const char* text : {"", "2026-03-01", "2026-03-01 09:30:05Z", "2026-03-01T09:30:05", "2026-02-30T09:30:05Z",
                             "2026-03-01T24:00:00Z", "2026-03-01T09:30:05.Z", "2026-03-01T09:30:05Zjunk", "1772357405",
                             "26-03-01T09:30:05Z"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsoDate::parse(text));
    }
}
