#include "ViruVor/UI/Suite/DovuVirtualMemoryGaugeCard.hpp"
#include "ViruVor/UI/Suite/DovuVirtualMemoryHeaderPill.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "ViruVor/Design/Tokens/DovuColor.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/UI/Suite/SuiteWidgetsFixture.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <limits>

namespace dovu {
namespace {

using namespace platform::ui;

const platform::ui::test::FakeTextSystem fakeText;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

DovuVirtualMemorySummary idle(std::string pressure = "normal") {
    DovuVirtualMemorySummary summary;
    summary.pressureLevel = std::move(pressure);
    return summary;
}

DovuVirtualMemorySummary busy() {
    auto summary = idle();
    summary.physicalTotalBytes = 16'000'000'000;
    summary.physicalUsedBytes = 11'600'000'000;
    summary.swapTotalBytes = 4'000'000'000;
    summary.swapUsedBytes = 1'200'000'000;
    summary.swapEncrypted = true;
    summary.isDovuRAMRunning = true;
    summary.activeDiskPoolCount = 1;
    summary.diskPoolVirtualBytes = 8'000'000'000;
    summary.diskPoolActualDiskBytes = 2'000'000'000;
    summary.diskPoolNames = {"pool-a"};
    summary.mountedRAMDiskCount = 1;
    summary.ramDiskTotalBytes = 1'000'000'000;
    summary.ramDiskNames = {"Scratch"};
    summary.frozenAppCount = 3;
    summary.reclaimedFromFrozenBytes = 300'000'000;
    return summary;
}

TEST(DovuVirtualMemoryHeaderPill, ColourTitleAndSymbolFollowTheSummary) {
    struct Row {
        const char* name;
        DovuVirtualMemorySummary summary;
        Color colour;
        const char* title;
        const char* symbol;
    };
    auto swapIdle = idle();
    swapIdle.swapTotalBytes = 2'000'000'000;
    auto criticalPool = busy();
    criticalPool.pressureLevel = "critical";
    auto warningDisk = idle("warning");
    warningDisk.mountedRAMDiskCount = 1;
    const Row rows[] = {
        {"nothing at all", idle(), dovuColor(0x38E8FF), "VM ON", "memorychip"},
        {"swap idle", swapIdle, dovuColor(0x38E8FF), "VM: Swap 0 B / 2.00 GB", "memorychip"},
        {"critical beats the pool", criticalPool, DovuGlassTokens::danger, nullptr, "externaldrive.badge.timemachine"},
        {"expansion beats warning", warningDisk, dovuColor(0xA98BFF), nullptr, "externaldrive.badge.timemachine"},
        {"case counts", idle("WARNING"), dovuColor(0x38E8FF), "VM ON", "memorychip"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DovuVirtualMemoryHeaderPill pill{row.summary, DovuLanguage::en, {}, nullptr};
        EXPECT_EQ(pill.pillColor(), row.colour);
        if (row.title) {
            EXPECT_EQ(pill.pillTitle(), row.title);
        }
        EXPECT_EQ(pill.symbolName(), row.symbol);
    }
    EXPECT_EQ((DovuVirtualMemoryHeaderPill{idle(), DovuLanguage::tr, {}, nullptr}.pillTitle()), "Sanal Bellek ON");
}

class DovuVirtualMemoryWidgetsTests : public dovu::test::SuiteWidgetsFixture {
protected:
    DovuVirtualMemoryGaugeCard card(DovuVirtualMemorySummary summary, DovuLanguage language = DovuLanguage::en) {
        return {std::move(summary),
                language,
                dovuColor(0x66D9EF),
                DovuSuiteApp::dovuNotch,
                [this](std::string text) { messages.push_back(std::move(text)); },
                &services};
    }
    std::vector<std::string> messages;
};

TEST_F(DovuVirtualMemoryWidgetsTests, PillClickRunsTheHostsActionElseBringsUpTheRAMApp) {
    install(DovuSuiteApp::dovuRAM);
    int taps = 0;
    const DovuVirtualMemoryHeaderPill hosted{idle(), DovuLanguage::en, [&] { ++taps; }, &workspace};
    const auto tree = layout(hosted.body(), {300, 40}, fakeText);
    EXPECT_EQ(tree.helpAt(tree.findText("VM ON").frame().center()), "Virtual Memory active — click to open DovuRAM");
    ASSERT_TRUE(tree.tap(tree.findText("VM ON").frame().center()));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(workspace.opened().empty());

    DovuVirtualMemoryHeaderPill{idle(), DovuLanguage::en, {}, &workspace}.click();
    ASSERT_EQ(workspace.opened().size(), 1u);
}

TEST_F(DovuVirtualMemoryWidgetsTests, CardFiguresAreFiniteAndClamped) {
    struct Row {
        double fraction;
        double fill;
    };
    for (const auto& row :
         std::initializer_list<Row>{{0.001, 4}, {1.5, 300}, {0, 0}, {-0.2, 0}, {nan, 0}, {inf, 0}, {0.5, 150}}) {
        SCOPED_TRACE(row.fraction);
        EXPECT_DOUBLE_EQ(DovuVirtualMemoryGaugeCard::gaugeFillWidth(row.fraction, 300), row.fill);
    }

    auto odd = busy();
    odd.physicalUsedBytes = 40'000'000'000;
    odd.swapUsedBytes = 9'000'000'000;
    const auto gauges = card(odd).gauges();
    EXPECT_EQ(gauges[0].valueText, "40.00 GB / 16.00 GB (100%)");
    EXPECT_DOUBLE_EQ(gauges[0].fraction, 1);
    EXPECT_EQ(card(odd).stats()[0].detail, "100% • AES-XTS");

    const auto zero = card(idle());
    EXPECT_EQ(zero.gauges()[0].valueText, "0 B / 0 B (0%)");
    EXPECT_DOUBLE_EQ(zero.gauges()[0].fraction, 0);
}

TEST_F(DovuVirtualMemoryWidgetsTests, CardShowsStandbyOrTheFullPicture) {
    const auto quiet = card(idle("warning"));
    EXPECT_EQ(quiet.statusColor(), DovuGlassTokens::success);
    EXPECT_EQ(quiet.gauges()[1].valueText, "0 B (Standby)");
    const auto stats = quiet.stats();
    EXPECT_EQ(stats[0].value, "0 B / 0 B");
    EXPECT_FALSE(stats[0].detail);
    EXPECT_EQ(stats[1].value, "Off");
    EXPECT_EQ(stats[2].value, "Off");
    EXPECT_EQ(stats[3].value, "0 frozen");
    EXPECT_EQ(stats[3].tint, DovuGlassTokens::textMuted);
    const auto quietTree = layout(quiet.body(), {700, 300}, fakeText);
    EXPECT_TRUE(quietTree.findText("STANDBY"));
    EXPECT_FALSE(quietTree.findText("Smart Offload"));
    EXPECT_FALSE(quietTree.findText("DovuRAM Live"));

    install(DovuSuiteApp::dovuRAM);
    EXPECT_FALSE(layout(quiet.body(), {700, 300}, fakeText).findText("Smart Offload"));
    availability.refresh();
    auto critical = busy();
    critical.pressureLevel = "critical";
    const auto full = card(critical, DovuLanguage::tr);
    EXPECT_EQ(full.statusColor(), DovuGlassTokens::danger);
    EXPECT_EQ(full.stats()[1].tint, dovuColor(0xA98BFF));
    EXPECT_EQ(full.stats()[3].detail, "↓ 300.0 MB");
    const auto tree = layout(full.body(), {700, 300}, fakeText);
    EXPECT_TRUE(tree.findText("AÇIK"));
    EXPECT_TRUE(tree.findText("DovuRAM Live"));
    EXPECT_TRUE(tree.findText("Uyandır (3)"));
    EXPECT_TRUE(tree.findText("Disk Lab"));
    EXPECT_TRUE(tree.findText("Swap"));
}

TEST_F(DovuVirtualMemoryWidgetsTests, CardActionsGoThroughTheBus) {
    install(DovuSuiteApp::dovuRAM);
    run(DovuSuiteApp::dovuRAM);
    const auto full = card(busy());

    full.openDiskLab();
    auto command = pending(DovuSuiteApp::dovuRAM);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, DovuSuiteCommandKind::ramOpenDiskLab);
    EXPECT_EQ(command->sourceApp, DovuSuiteApp::dovuNotch);
    EXPECT_EQ(notifications.posted(), (std::vector<std::string>{"com.ruvazevu.suite.command.orvoram"}));
    EXPECT_EQ(workspace.activated().size(), 1u);
    EXPECT_TRUE(messages.empty());

    full.thawAll();
    mainQueue.drain();
    ASSERT_EQ(messages.size(), 1u);
    command = pending(DovuSuiteApp::dovuRAM);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->kind == DovuSuiteCommandKind::ramThawAll ||
                command->kind == DovuSuiteCommandKind::ramOpenDiskLab);
}

TEST_F(DovuVirtualMemoryWidgetsTests, RendersAsTheStoredImage) {
    install(DovuSuiteApp::dovuRAM);
    const View scene = VStack(HAlign::leading, Spacing{10},
                              {
                                  DovuVirtualMemoryHeaderPill{busy(), DovuLanguage::en, [] {}, nullptr}.body(),
                                  card(busy()).body(),
                              })
                           .padding(10)
                           .frame(Frame::fill(Alignment::topLeading))
                           .background(View(Color::hex(0x0C1F2B)));
    dovu::test::expectMatchesGolden(scene, {720, 280}, "virtual-memory-widgets");
}

} // namespace
} // namespace dovu
