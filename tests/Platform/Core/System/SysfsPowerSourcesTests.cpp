#include "Platform/Core/System/SysfsPowerSources.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

const std::filesystem::path hostFixtures = std::filesystem::path(DOVU_TEST_FIXTURES) / "host";

std::optional<std::vector<PowerSourceDescription>> read(const char* fixture) {
    return SysfsPowerSources(hostFixtures / fixture / "sys").read();
}

TEST(SysfsPowerSources, aLaptopOnBatteryListsItsBatteryAndThePeripheralOne) {
    const auto sources = read("laptop-on-battery");
    ASSERT_TRUE(sources);
    ASSERT_EQ(sources->size(), 2u);
    // 30 Wh left at 15 W: two hours; the adapter folder is not a source of its own.
    EXPECT_EQ(sources->at(0), (PowerSourceDescription{.type = PowerSourceType::internalBattery,
                                                      .currentCapacity = 60,
                                                      .maxCapacity = 100,
                                                      .isCharging = false,
                                                      .powerSourceState = PowerSourceState::batteryPower,
                                                      .timeToEmptyMinutes = 120,
                                                      .timeToFullChargeMinutes = std::nullopt}));
    EXPECT_EQ(sources->at(1).type, PowerSourceType::other);
}

TEST(SysfsPowerSources, aChargingBatteryWithoutAdapterFolderReadsItsCharge) {
    const auto sources = read("laptop-charging");
    ASSERT_TRUE(sources);
    ASSERT_EQ(sources->size(), 1u);
    // 2 Ah to go at 1 A.
    EXPECT_EQ(sources->at(0), (PowerSourceDescription{.type = PowerSourceType::internalBattery,
                                                      .currentCapacity = 2'000'000,
                                                      .maxCapacity = 4'000'000,
                                                      .isCharging = true,
                                                      .powerSourceState = PowerSourceState::acPower,
                                                      .timeToEmptyMinutes = std::nullopt,
                                                      .timeToFullChargeMinutes = 120}));
}

TEST(SysfsPowerSources, upsAndMissingFoldersGiveNoBattery) {
    const auto ups = read("desktop-with-ups");
    ASSERT_TRUE(ups);
    ASSERT_EQ(ups->size(), 1u);
    EXPECT_EQ(ups->at(0).type, PowerSourceType::uninterruptiblePowerSupply);
    EXPECT_EQ(read("no-power-supplies"), std::nullopt);
}

TEST(SysfsPowerSources, remainingTimeFromWhatTheDriverGives) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        std::optional<std::int64_t> toEmpty;
        std::optional<std::int64_t> toFull;
    } cases[] = {
        {"energyWithCurrentTimesVoltage",
         {{"status", "Discharging"},
          {"energy_now", "24000000"},
          {"current_now", "1000000"},
          {"voltage_now", "12000000"}},
         120,
         std::nullopt},
        {"chargeWithPowerOverVoltage",
         {{"status", "Discharging"}, {"charge_now", "1000000"}, {"power_now", "6000000"}, {"voltage_now", "12000000"}},
         120,
         std::nullopt},
        {"noRateYet", {{"status", "Discharging"}, {"energy_now", "24000000"}, {"power_now", "0"}}, -1, std::nullopt},
        {"chargingWithoutFullFigure",
         {{"status", "Charging"}, {"charge_now", "1"}, {"current_now", "5"}},
         std::nullopt,
         -1},
        {"fullOnAdapter", {{"status", "Full"}, {"capacity", "100"}}, std::nullopt, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        testing_support::TemporaryDirectory folder;
        const auto battery = folder / "class/power_supply/BAT0";
        ASSERT_TRUE(AtomicFile::write(battery / "type", "Battery\n"));
        for (const auto& [name, contents] : row.files) {
            ASSERT_TRUE(AtomicFile::write(battery / name, contents));
        }
        const auto sources = SysfsPowerSources(folder.path()).read();
        ASSERT_TRUE(sources && sources->size() == 1);
        EXPECT_EQ(sources->at(0).timeToEmptyMinutes, row.toEmpty);
        EXPECT_EQ(sources->at(0).timeToFullChargeMinutes, row.toFull);
    }
}

TEST(SysfsPowerSources, anOnlineAdapterMeansACPowerAndAnAbsentBatteryIsSkipped) {
    testing_support::TemporaryDirectory folder;
    const auto supplies = folder / "class/power_supply";
    ASSERT_TRUE(AtomicFile::write(supplies / "ADP1/type", "Mains\n"));
    ASSERT_TRUE(AtomicFile::write(supplies / "ADP1/online", "1\n"));
    ASSERT_TRUE(AtomicFile::write(supplies / "BAT0/type", "Battery\n"));
    ASSERT_TRUE(AtomicFile::write(supplies / "BAT0/present", "0\n"));
    ASSERT_TRUE(AtomicFile::write(supplies / "BAT1/type", "Battery\n"));
    ASSERT_TRUE(AtomicFile::write(supplies / "BAT1/status", "Not charging\n"));
    ASSERT_TRUE(AtomicFile::write(supplies / "BAT1/capacity", "80\n"));
    const auto sources = SysfsPowerSources(folder.path()).read();
    ASSERT_TRUE(sources);
    ASSERT_EQ(sources->size(), 1u);
    EXPECT_EQ(sources->at(0).currentCapacity, 80);
    EXPECT_EQ(sources->at(0).isCharging, false);
    EXPECT_EQ(sources->at(0).powerSourceState, PowerSourceState::acPower);
}

} // namespace
} // namespace platform
