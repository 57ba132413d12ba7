#include "DovuNotchCore/Services/SystemFallbackTelemetrySampler.hpp"

#include "fakes/FakeHostProcessors.hpp"
#include "fakes/FakePowerSources.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace notch {
namespace {

using platform::PowerSourceDescription;
using platform::PowerSourceState;
using platform::PowerSourceType;
using platform::ProcessorTicks;
using platform::ThermalState;

class SystemFallbackTelemetrySamplerTest : public testing::Test {
protected:
    testing_support::FakeHostProcessors processors;
    testing_support::FakePowerSources power;
    SystemFallbackTelemetrySampler sampler{processors, power};
};

TEST_F(SystemFallbackTelemetrySamplerTest, theFirstSampleComesFromTheLoadAverage) {
    const struct {
        const char* name;
        std::optional<double> load;
        double expected;
    } cases[] = {{"busy", 2.4, 30}, {"nearlyIdleFloor", 0.01, 1}, {"overloadedCap", 40, 100}, {"unreadable", {}, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        testing_support::FakeHostProcessors host;
        host.setTicks(ProcessorTicks{1, 1, 1, 1});
        host.setLoadAverage(row.load);
        host.setProcessorCount(8);
        host.setThermalState(ThermalState::fair);
        SystemFallbackTelemetrySampler fresh(host, power);
        EXPECT_EQ(fresh.sampleCPU(), NotchFallbackCPUStatus(row.expected, ThermalState::fair, 8));
    }
}

TEST_F(SystemFallbackTelemetrySamplerTest, laterSamplesMeasureSinceThePreviousOne) {
    processors.setLoadAverage(4);
    processors.setProcessorCount(4);
    processors.setTicks(ProcessorTicks{.user = 100, .system = 50, .idle = 800, .nice = 10});
    EXPECT_DOUBLE_EQ(sampler.sampleCPU().cpuPercent, 100);

    processors.setTicks(ProcessorTicks{.user = 130, .system = 60, .idle = 850, .nice = 20});
    EXPECT_DOUBLE_EQ(sampler.sampleCPU().cpuPercent, 50);
    // Nothing moved since.
    EXPECT_DOUBLE_EQ(sampler.sampleCPU().cpuPercent, 0);

    // A failed reading gives 0 % and keeps the last good counters for the next sample.
    processors.setTicks(std::nullopt);
    EXPECT_DOUBLE_EQ(sampler.sampleCPU().cpuPercent, 0);
    processors.setTicks(ProcessorTicks{.user = 160, .system = 60, .idle = 860, .nice = 20});
    EXPECT_DOUBLE_EQ(sampler.sampleCPU().cpuPercent, 75);
}

TEST_F(SystemFallbackTelemetrySamplerTest, countersThatWentBackwardsStayInRange) {
    constexpr auto top = std::numeric_limits<std::uint64_t>::max();
    processors.setTicks(ProcessorTicks{.user = top - 5, .system = 0, .idle = 100, .nice = 0});
    sampler.sampleCPU();
    processors.setTicks(ProcessorTicks{.user = 4, .system = 0, .idle = 90, .nice = 0});
    const auto percent = sampler.sampleCPU().cpuPercent;
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
}

TEST_F(SystemFallbackTelemetrySamplerTest, theInternalBatteryGivesTheStatus) {
    const auto battery = [](std::optional<std::int64_t> current, std::optional<std::int64_t> maximum) {
        return PowerSourceDescription{
            .type = PowerSourceType::internalBattery, .currentCapacity = current, .maxCapacity = maximum};
    };
    auto charging = battery(40, 100);
    charging.isCharging = true;
    charging.powerSourceState = PowerSourceState::acPower;
    charging.timeToEmptyMinutes = 300;
    charging.timeToFullChargeMinutes = 45;
    auto calculating = battery(50, 100);
    calculating.timeToEmptyMinutes = -1;
    auto implausible = battery(50, 100);
    implausible.timeToEmptyMinutes = 6000;
    auto longest = battery(50, 100);
    longest.timeToEmptyMinutes = 5999;
    const PowerSourceDescription ups{.type = PowerSourceType::uninterruptiblePowerSupply, .currentCapacity = 90};

    const struct {
        const char* name;
        std::optional<std::vector<PowerSourceDescription>> sources;
        std::optional<NotchFallbackBatteryStatus> expected;
    } cases[] = {
        {"capacityOfMaximum", std::vector{battery(4400, 5000)}, NotchFallbackBatteryStatus(88, false, false, {})},
        {"maximumDefaultsTo100", std::vector{battery(87, std::nullopt)},
         NotchFallbackBatteryStatus(87, false, false, {})},
        {"halvesRoundUp", std::vector{battery(1, 200)}, NotchFallbackBatteryStatus(1, false, false, {})},
        {"chargingUsesTimeToFull", std::vector{charging}, NotchFallbackBatteryStatus(40, true, true, 45)},
        {"stillCalculating", std::vector{calculating}, NotchFallbackBatteryStatus(50, false, false, {})},
        {"implausibleTime", std::vector{implausible}, NotchFallbackBatteryStatus(50, false, false, {})},
        {"longestPlausibleTime", std::vector{longest}, NotchFallbackBatteryStatus(50, false, false, 5999)},
        {"firstBatteryAfterTheUPS", std::vector{ups, battery(30, 100)},
         NotchFallbackBatteryStatus(30, false, false, {})},
        {"upsOnly", std::vector{ups}, std::nullopt},
        {"noSources", std::vector<PowerSourceDescription>{}, std::nullopt},
        {"unreadable", std::nullopt, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        power.setSources(row.sources);
        EXPECT_EQ(sampler.sampleBattery(), row.expected);
    }
}

TEST(NotchFallbackStatus, constructorsKeepFiguresInRange) {
    EXPECT_EQ(NotchFallbackCPUStatus(std::nan(""), ThermalState::nominal, 0).cpuPercent, 0);
    EXPECT_EQ(NotchFallbackCPUStatus(140, ThermalState::nominal, 0).cpuPercent, 100);
    EXPECT_EQ(NotchFallbackCPUStatus(-3, ThermalState::nominal, -2).activeCoreCount, 1);
    EXPECT_EQ(NotchFallbackBatteryStatus(130, false, false, {}).percent, 100);
    EXPECT_EQ(NotchFallbackBatteryStatus(-1, false, false, {}).percent, 0);
}

} // namespace
} // namespace notch
