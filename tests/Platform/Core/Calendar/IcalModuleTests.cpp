#include "Platform/Core/Calendar/IcalCalendarReader.hpp"
#include "Platform/Core/Calendar/IcalModule.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using platform::IcalCalendarReader;
using platform::IcalModule;
using platform::IsoDate;

namespace {

// Whether a file whose path holds `name` is mapped into this process.
bool isMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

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
