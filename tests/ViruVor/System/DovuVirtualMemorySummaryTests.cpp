#include "ViruVor/System/DovuSuiteTelemetryBus.hpp"
#include "ViruVor/System/DovuVirtualMemorySummary.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/System/ProcHostMemory.hpp"
#include "ViruVor/System/LiveRecordTestSupport.hpp"
#include "fakes/FakeDistributedNotificationCenter.hpp"
#include "fakes/FakeMountedVolumes.hpp"
#include "fakes/FakeProcessLiveness.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace std::chrono_literals;
using testing_support::dateAt;

constexpr std::int64_t kiB = 1024;
const std::filesystem::path procFixtures = std::filesystem::path(DOVU_TEST_FIXTURES) / "proc";

// A bus whose kernel figures come from a fixture /proc folder.
class VirtualMemorySummaryTest : public testing::Test {
protected:
    DovuVirtualMemorySummary read(DovuDate at) {
        const DovuSuiteTelemetryBus bus(
            folder / "telemetry", {notifications, hostMemory, volumes, liveness, folder / "cache", folder / "data"});
        return bus.readVirtualMemorySummary(at);
    }
    void publishRAM(const DovuRAMLiveStatus& record) {
        ASSERT_TRUE(platform::AtomicFile::write(folder / "telemetry" / "orvoram-live.json", record.toJson().dump()));
    }
    DovuRAMLiveStatus ramRecord() const {
        return DovuRAMLiveStatus::fromJson(testing_support::telemetryFixture("orvoram-live.json")).value();
    }
    void makeImage(const std::filesystem::path& pool, const std::string& name) {
        std::filesystem::create_directories(pool / (name + ".sparsebundle"));
    }

    testing_support::TemporaryDirectory folder;
    fakes::FakeDistributedNotificationCenter notifications;
    platform::ProcHostMemory hostMemory{procFixtures / "typical", procFixtures / "no-such-sys"};
    testing_support::FakeMountedVolumes volumes;
    testing_support::FakeProcessLiveness liveness{{5001}};
    DovuDate stamp = dateAt("2025-03-01T08:30:00Z");
};

TEST_F(VirtualMemorySummaryTest, withoutTheRAMAppTheKernelFiguresAndTheDiskScanHold) {
    const auto summary = read(stamp);
    EXPECT_FALSE(summary.isDovuRAMRunning);
    EXPECT_EQ(summary.physicalTotalBytes, 16'000'000 * kiB);
    EXPECT_EQ(summary.physicalUsedBytes, 10'000'000 * kiB);
    EXPECT_EQ(summary.compressedBytes, 250'000 * kiB);
    EXPECT_EQ(summary.swapTotalBytes, 4'000'000 * kiB);
    EXPECT_EQ(summary.swapUsedBytes, 1'000'000 * kiB);
    EXPECT_EQ(summary.swapFileCount, 0);
    // No swap area in the fixture: nothing says whether it is encrypted.
    EXPECT_EQ(summary.swapEncrypted, std::nullopt);
    EXPECT_EQ(summary.pressureLevel, "warning");
    EXPECT_EQ(summary.activeDiskPoolCount, 0);
    EXPECT_EQ(summary.mountedRAMDiskCount, 0);
    EXPECT_TRUE(summary.frozenPIDs.empty());
}

TEST_F(VirtualMemorySummaryTest, failedProbesReadAsUnknownNeverAsNormal) {
    hostMemory = platform::ProcHostMemory("/no/such/proc", "/no/such/sys");
    const auto summary = read(stamp);
    EXPECT_EQ(summary.pressureLevel, "unknown");
    EXPECT_EQ(summary.swapEncrypted, std::nullopt);
    EXPECT_EQ(summary.physicalTotalBytes, 0);
    EXPECT_DOUBLE_EQ(summary.physicalUsedPercent(), 0);
}

TEST_F(VirtualMemorySummaryTest, theRAMRecordCountsOnlyWhileFreshWithinEighteenSeconds) {
    publishRAM(ramRecord());
    struct Case {
        const char* name;
        std::chrono::seconds readerOffset;
        bool senderAlive;
        bool used;
    };
    for (const auto& row : std::vector<Case>{{"eighteenSecondsOld", 18s, true, true},
                                             {"nineteenSecondsOld", 19s, true, false},
                                             {"tenSecondsInTheFuture", -10s, true, true},
                                             {"senderGone", 0s, false, false}}) {
        SCOPED_TRACE(row.name);
        liveness.setAlive(5001, row.senderAlive);
        EXPECT_EQ(read(stamp + row.readerOffset).isDovuRAMRunning, row.used);
    }
}

TEST_F(VirtualMemorySummaryTest, aFreshRecordIsLaidOverTheKernelFigures) {
    auto record = ramRecord();
    record.physicalTotalBytes = 0;
    record.swapTotalBytes = 1;
    record.pressureLevel = "normal";
    record.swapEncrypted = true;
    publishRAM(record);
    const auto summary = read(stamp);
    EXPECT_TRUE(summary.isDovuRAMRunning);
    EXPECT_EQ(summary.physicalTotalBytes, 16'000'000 * kiB);
    EXPECT_EQ(summary.physicalUsedBytes, record.physicalUsedBytes);
    EXPECT_EQ(summary.swapTotalBytes, 4'000'000 * kiB);
    EXPECT_EQ(summary.swapUsedBytes, std::max<std::int64_t>(record.swapUsedBytes, 1'000'000 * kiB));
    EXPECT_EQ(summary.swapFileCount, 2);
    EXPECT_EQ(summary.swapEncrypted, true);
    EXPECT_EQ(summary.pressureLevel, "normal");
    EXPECT_EQ(summary.diskPoolNames, std::vector<std::string>{"Scratch"});
    EXPECT_EQ(summary.frozenPIDs, std::vector<std::int32_t>{811});
}

TEST_F(VirtualMemorySummaryTest, theDiskScanCountsEachMountedImageOnce) {
    const auto pools = folder / "cache" / "DovuRAM" / "Pools";
    const auto custom = folder / "custom pools";
    makeImage(pools, "Work");
    makeImage(pools, "Idle");
    makeImage(pools, ".Hidden");
    makeImage(custom, "Work");
    makeImage(custom, "Idle");
    makeImage(custom, "Media");
    std::filesystem::create_directories(pools / "Work.dmg");
    ASSERT_TRUE(
        platform::AtomicFile::write(folder / "data" / "DovuRAM" / "config.json",
                                    nlohmann::json{{"customPoolDirectory", "  " + custom.string() + "\n"}}.dump()));
    volumes.mount("Work", {64'000'000'000, 60'000'000'000});
    volumes.mount("Media", {2'000'000'000, 2'500'000'000});
    volumes.mount("Hidden", {1'000'000'000, 0});

    const auto summary = read(stamp);
    EXPECT_EQ(summary.mountedSparseDiskCount, 2);
    EXPECT_EQ(summary.sparseDiskVirtualBytes, 66'000'000'000);
    EXPECT_EQ(summary.sparseDiskActualBytes, 4'000'000'000);
    EXPECT_EQ(summary.sparseDiskNames, (std::vector<std::string>{"Work", "Media"}));
}

TEST(DovuKernelMemoryFigures, pressureWordsFromStalls) {
    struct Case {
        double some;
        double full;
        const char* level;
    };
    for (const auto& row : std::vector<Case>{{0, 0, "normal"},
                                             {9.9, 1.9, "normal"},
                                             {10, 0, "warning"},
                                             {0, 2, "warning"},
                                             {40, 0, "critical"},
                                             {5, 10, "critical"}}) {
        SCOPED_TRACE(std::to_string(row.some) + "/" + std::to_string(row.full));
        EXPECT_EQ(DovuKernelMemoryFigures::pressureLevelOf({row.some, row.full}), row.level);
    }
}

TEST(DovuVirtualMemorySummary, compactUsedToken) {
    struct Case {
        const char* name;
        std::int64_t swapUsed;
        std::int64_t swapTotal;
        const char* token;
    };
    for (const auto& row : std::vector<Case>{{"gigabytesWithOneDecimal", 2'500'000'000, 0, "2.5G"},
                                             {"hundredsOfGigabytes", 150'000'000'000, 0, "150G"},
                                             {"megabytes", 300'000'000, 0, "300M"},
                                             {"nothingUsedLargeCapacity", 0, 64'000'000'000, "64G"},
                                             {"nothingUsedSmallCapacity", 0, 4'000'000'000, "4.0G"},
                                             {"nothingAtAll", 0, 0, "0G"}}) {
        SCOPED_TRACE(row.name);
        DovuVirtualMemorySummary summary;
        summary.swapUsedBytes = row.swapUsed;
        summary.swapTotalBytes = row.swapTotal;
        EXPECT_EQ(summary.compactVirtualUsedToken(), row.token);
    }
}

TEST(DovuVirtualMemorySummary, badgeAndUsageTexts) {
    DovuVirtualMemorySummary nothing;
    EXPECT_EQ(nothing.compactBadgeText(), "");
    EXPECT_EQ(nothing.virtualSpaceUsageText(), "0 B");

    DovuVirtualMemorySummary poolAndSwap;
    poolAndSwap.activeDiskPoolCount = 1;
    poolAndSwap.diskPoolVirtualBytes = 8'000'000'000;
    poolAndSwap.swapUsedBytes = 1'200'000'000;
    EXPECT_EQ(poolAndSwap.compactBadgeText(), "Pool 8.00 GB + Swap 1.20 GB");

    DovuVirtualMemorySummary idleSwap;
    idleSwap.swapTotalBytes = 2'000'000'000;
    EXPECT_EQ(idleSwap.compactBadgeText(), "Swap 0 B / 2.00 GB");
    EXPECT_EQ(idleSwap.virtualSpaceUsageText(), "0 B / 2.00 GB");

    DovuVirtualMemorySummary ramDiskAndIdleSwap = idleSwap;
    ramDiskAndIdleSwap.mountedRAMDiskCount = 1;
    ramDiskAndIdleSwap.ramDiskTotalBytes = 1'000'000'000;
    EXPECT_EQ(ramDiskAndIdleSwap.compactBadgeText(), "RAMDisk 1.00 GB");
}

TEST(DovuVirtualMemorySummary, percentagesAndTotals) {
    DovuVirtualMemorySummary summary;
    EXPECT_DOUBLE_EQ(summary.virtualUsedPercent(), 0);
    EXPECT_FALSE(summary.isSwapActive());
    EXPECT_FALSE(summary.isAnyVirtualMemoryActive());

    summary.swapUsedBytes = 1'000'000'000;
    summary.swapTotalBytes = 2'000'000'000;
    summary.mountedRAMDiskCount = 1;
    summary.ramDiskTotalBytes = 1'000'000'000;
    EXPECT_NEAR(summary.virtualUsedPercent(), 66.667, 0.001);
    EXPECT_DOUBLE_EQ(summary.swapUsedPercent(), 50);
    EXPECT_TRUE(summary.isDovuRAMVirtualExpansionActive());
    EXPECT_EQ(summary.totalVirtualAllocatedBytes(), 3'000'000'000);

    summary.physicalTotalBytes = 100;
    summary.physicalUsedBytes = 170;
    EXPECT_DOUBLE_EQ(summary.physicalUsedPercent(), 100);
    EXPECT_EQ(summary.totalEffectiveMemoryCapacityBytes(), 3'000'000'100);
    EXPECT_EQ(summary.totalEffectiveUsedBytes(), 2'000'000'170);
}

} // namespace
} // namespace dovu
