#include "Platform/Core/System/ProcHostProcessors.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

const std::filesystem::path hostFixtures = std::filesystem::path(DOVU_TEST_FIXTURES) / "host";

ProcHostProcessors fixture(const char* name) {
    return ProcHostProcessors(hostFixtures / name / "proc", hostFixtures / name / "sys");
}

TEST(ProcHostProcessors, readsTheMachineFromProcAndSys) {
    const auto processors = fixture("laptop-on-battery");
    // Interrupt time counts as system time and I/O wait as idle; stolen time counts for neither.
    EXPECT_EQ(processors.readTicks(), (ProcessorTicks{.user = 100, .system = 60, .idle = 830, .nice = 20}));
    EXPECT_EQ(processors.oneMinuteLoadAverage(), 2.4);
    EXPECT_EQ(processors.activeProcessorCount(), 8);
    // 95 °C is past the passive trip at 90 °C; the active trip at 0 is unused.
    EXPECT_EQ(processors.thermalState(), ThermalState::serious);
}

TEST(ProcHostProcessors, oldKernelsWithFourCountersStillRead) {
    const auto processors = fixture("desktop-with-ups");
    EXPECT_EQ(processors.readTicks(), (ProcessorTicks{.user = 10, .system = 10, .idle = 80, .nice = 0}));
    EXPECT_EQ(processors.activeProcessorCount(), 4);
    EXPECT_EQ(processors.thermalState(), ThermalState::nominal);
}

TEST(ProcHostProcessors, unreadableFiguresAreAbsent) {
    testing_support::TemporaryDirectory folder;
    const ProcHostProcessors processors(folder / "proc", folder / "sys");
    EXPECT_EQ(processors.readTicks(), std::nullopt);
    EXPECT_EQ(processors.oneMinuteLoadAverage(), std::nullopt);
    EXPECT_GE(processors.activeProcessorCount(), 1);
    EXPECT_EQ(processors.thermalState(), ThermalState::nominal);

    for (const auto* stat : {"cpu  1 2 x 4\n", "cpu  1 2 3\n", "cpu0 1 2 3 4\n", ""}) {
        SCOPED_TRACE(stat);
        ASSERT_TRUE(AtomicFile::write(folder / "proc/stat", stat));
        EXPECT_EQ(processors.readTicks(), std::nullopt);
    }
    ASSERT_TRUE(AtomicFile::write(folder / "proc/loadavg", "nan-ish 1 1\n"));
    EXPECT_EQ(processors.oneMinuteLoadAverage(), std::nullopt);
}

TEST(ProcHostProcessors, countsTheOnlineProcessorList) {
    testing_support::TemporaryDirectory folder;
    const ProcHostProcessors processors(folder / "proc", folder / "sys");
    const struct {
        const char* list;
        int count;
    } cases[] = {{"0\n", 1}, {"0-3,5,7-8\n", 7}, {"0-15", 16}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.list);
        ASSERT_TRUE(AtomicFile::write(folder / "sys/devices/system/cpu/online", row.list));
        EXPECT_EQ(processors.activeProcessorCount(), row.count);
    }
}

TEST(ProcHostProcessors, theWarmestZoneDecidesTheThermalState) {
    const struct {
        const char* name;
        const char* tripType;
        const char* zoneTemp;
        ThermalState expected;
    } cases[] = {
        {"belowEveryTrip", "critical", "40000", ThermalState::nominal},
        {"fansRunning", "active", "71000", ThermalState::fair},
        {"throttling", "passive", "70000", ThermalState::serious},
        {"hot", "hot", "80000", ThermalState::critical},
        {"critical", "critical", "99000", ThermalState::critical},
        {"unknownTripKind", "bogus", "99000", ThermalState::nominal},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        testing_support::TemporaryDirectory folder;
        const auto zones = folder / "sys/class/thermal";
        ASSERT_TRUE(AtomicFile::write(zones / "thermal_zone0/temp", "30000\n"));
        ASSERT_TRUE(AtomicFile::write(zones / "thermal_zone3/temp", row.zoneTemp));
        ASSERT_TRUE(AtomicFile::write(zones / "thermal_zone3/trip_point_0_type", row.tripType));
        ASSERT_TRUE(AtomicFile::write(zones / "thermal_zone3/trip_point_0_temp", "70000"));
        EXPECT_EQ(ProcHostProcessors(folder / "proc", folder / "sys").thermalState(), row.expected);
    }
}

} // namespace
} // namespace platform
