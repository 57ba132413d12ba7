#include "Platform/Core/Calendar/IcalCalendarReader.hpp"
#include "Platform/Core/Calendar/IcalModule.hpp"
#include "support/MappedFiles.hpp"

#include <gtest/gtest.h>

using platform::IcalCalendarReader;
using platform::IcalModule;
using platform::IsoDate;
using testing_support::isMapped;

TEST(IcalModule, theICalendarStackIsMappedOnlyOnceACalendarIsRead) {
    if (IcalModule::wasAskedFor()) {
        GTEST_SKIP() << "an earlier test in this process read a calendar";
    }
    EXPECT_FALSE(isMapped("/libical.so"));
    EXPECT_FALSE(isMapped("/libdovunotch_calendar.so"));

    const auto result = IcalCalendarReader::read("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Tests//Fixture//EN\n"
                                                 "BEGIN:VEVENT\nUID:one\nSUMMARY:Standup\n"
                                                 "DTSTART:20250601T090000Z\nDTEND:20250601T091500Z\nEND:VEVENT\n"
                                                 "END:VCALENDAR\n",
                                                 "Work", *IsoDate::parse("2025-06-01T00:00:00Z"),
                                                 *IsoDate::parse("2025-06-02T00:00:00Z"));

    ASSERT_EQ(result.records.size(), 1u) << IcalModule::loadFailure();
    EXPECT_TRUE(result.cutOffs.empty());
    EXPECT_TRUE(isMapped("/libical.so"));
    EXPECT_TRUE(isMapped("/libdovunotch_calendar.so"));
}
