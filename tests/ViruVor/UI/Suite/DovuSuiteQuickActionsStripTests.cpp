#include "ViruVor/UI/Suite/DovuSuiteQuickActionsStrip.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "ViruVor/UI/Suite/SuiteWidgetsFixture.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <fstream>

namespace dovu {
namespace {

using namespace platform::ui;
using Chip = DovuSuiteQuickActionsStrip::Chip;

const platform::ui::test::FakeTextSystem fakeText;

class DovuSuiteQuickActionsStripTests : public dovu::test::SuiteWidgetsFixture {
protected:
    DovuSuiteQuickActionsStrip strip(DovuSuiteApp current, bool compact, DovuLanguage language = DovuLanguage::en) {
        return {current,  vm,      kill,
                language, compact, [this](std::string text) { messages.push_back(std::move(text)); },
                &services};
    }
    static std::vector<int> numbers(const std::vector<Chip>& chips) {
        std::vector<int> result;
        for (const auto& chip : chips) {
            result.push_back(chip.number);
        }
        return result;
    }
    static Chip chipNumbered(const std::vector<Chip>& chips, int number) {
        return *std::find_if(chips.begin(), chips.end(), [&](const Chip& chip) { return chip.number == number; });
    }

    std::optional<DovuVirtualMemorySummary> vm;
    std::optional<DovuKillLiveStatus> kill;
    std::vector<std::string> messages;
};

TEST_F(DovuSuiteQuickActionsStripTests, ChipsFollowTheAppsCountsAndLayout) {
    for (const auto app : {DovuSuiteApp::dovuRAM, DovuSuiteApp::dovuKill, DovuSuiteApp::dovuPulse}) {
        install(app);
    }
    EXPECT_EQ(numbers(strip(DovuSuiteApp::dovuRAM, false).chips()), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(numbers(strip(DovuSuiteApp::dovuNotch, true).chips()), (std::vector<int>{1, 4, 5, 6, 8}));

    vm = DovuVirtualMemorySummary{};
    vm->frozenAppCount = 3;
    kill = DovuKillLiveStatus{};
    kill->problematicCount = 2;
    const auto chips = strip(DovuSuiteApp::dovuNotch, true, DovuLanguage::tr).chips();
    EXPECT_EQ(numbers(chips), (std::vector<int>{1, 2, 4, 5, 6, 8}));
    EXPECT_EQ(chipNumbered(chips, 2).title, "Donukları Uyandır (3)");
    EXPECT_FALSE(chipNumbered(chips, 2).emphasized);
    EXPECT_EQ(chipNumbered(chips, 4).title, "Donmuşları Öldür (2)");
    EXPECT_TRUE(chipNumbered(chips, 4).emphasized);

    kill->problematicCount = -1;
    EXPECT_EQ(chipNumbered(strip(DovuSuiteApp::dovuNotch, false).chips(), 4).title, "Kill Frozen");

    const auto tree = layout(strip(DovuSuiteApp::dovuNotch, false).body(), {1400, 40}, fakeText);
    EXPECT_TRUE(tree.findText("Suite Actions"));
    EXPECT_TRUE(tree.findText("Thermals & Fan"));
}

TEST_F(DovuSuiteQuickActionsStripTests, AvailabilityIsProbedOnceUntilRefreshed) {
    const auto empty = layout(strip(DovuSuiteApp::dovuNotch, false).body(), {600, 40}, fakeText);
    EXPECT_TRUE(empty.texts().empty());
    EXPECT_EQ(empty.root().frame().height, 0);

    install(DovuSuiteApp::dovuPulse);
    EXPECT_TRUE(strip(DovuSuiteApp::dovuNotch, false).chips().empty());
    availability.refresh();
    EXPECT_EQ(numbers(strip(DovuSuiteApp::dovuNotch, false).chips()), (std::vector<int>{8, 9}));
    EXPECT_TRUE(strip(DovuSuiteApp::dovuPulse, false).chips().empty());
}

TEST_F(DovuSuiteQuickActionsStripTests, WindowChipsWriteTheCommandThenRingOrStart) {
    install(DovuSuiteApp::dovuKill);
    install(DovuSuiteApp::dovuPulse);
    run(DovuSuiteApp::dovuKill);
    const auto chips = strip(DovuSuiteApp::dovuRAM, false).chips();

    strip(DovuSuiteApp::dovuRAM, false).run(chipNumbered(chips, 7));
    const auto command = pending(DovuSuiteApp::dovuKill);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, DovuSuiteCommandKind::killOpenAnalytics24h);
    EXPECT_EQ(command->sourceApp, DovuSuiteApp::dovuRAM);
    EXPECT_EQ(notifications.posted(), (std::vector<std::string>{"com.ruvazevu.suite.command.orvokill"}));
    EXPECT_EQ(workspace.activated().size(), 1u);

    strip(DovuSuiteApp::dovuRAM, false).run(chipNumbered(chips, 6));
    EXPECT_EQ(workspace.activated().size(), 1u);

    strip(DovuSuiteApp::dovuRAM, false).run(chipNumbered(chips, 8));
    ASSERT_TRUE(pending(DovuSuiteApp::dovuPulse));
    ASSERT_EQ(workspace.opened().size(), 1u);
    EXPECT_EQ(workspace.opened()[0].activation, platform::LaunchActivation::background);

    workspace.setOpenResult(platform::makeError("launch", "refused"));
    strip(DovuSuiteApp::dovuRAM, false).run(chipNumbered(chips, 9));
    EXPECT_EQ(workspace.opened().back().activation, platform::LaunchActivation::activate);

    EXPECT_EQ(messages, (std::vector<std::string>{"Opening DovuKill 24h Analytics", "Toggled DovuKill Quick HUD",
                                                  "Toggled DovuPulse Floating HUD", "Could not open DovuPulse"}));
}

TEST_F(DovuSuiteQuickActionsStripTests, AFailedWriteSaysSoAndAMissingAppIsNotInstalled) {
    install(DovuSuiteApp::dovuKill);
    const auto chip = chipNumbered(strip(DovuSuiteApp::dovuNotch, false).chips(), 5);
    std::ofstream(folder / "Commands") << "not a folder";
    strip(DovuSuiteApp::dovuNotch, false).run(chip);
    std::filesystem::remove(folder / "Commands");
    std::filesystem::remove_all(folder / "Applications");
    strip(DovuSuiteApp::dovuNotch, false).run(chip);

    EXPECT_EQ(messages,
              (std::vector<std::string>{"Could not write the command for DovuKill", "DovuKill is not installed"}));
    EXPECT_FALSE(pending(DovuSuiteApp::dovuKill));
    EXPECT_TRUE(notifications.posted().empty());
    EXPECT_TRUE(workspace.opened().empty());
}

TEST_F(DovuSuiteQuickActionsStripTests, HeadlessChipsReportTheBusOutcomeOnTheMainQueue) {
    install(DovuSuiteApp::dovuRAM);
    run(DovuSuiteApp::dovuRAM);
    const auto chip = chipNumbered(strip(DovuSuiteApp::dovuNotch, false).chips(), 1);
    strip(DovuSuiteApp::dovuNotch, false).run(chip);
    EXPECT_TRUE(messages.empty());
    mainQueue.drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].empty());
    const auto command = pending(DovuSuiteApp::dovuRAM);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, DovuSuiteCommandKind::ramSmartOffload);
    EXPECT_TRUE(workspace.opened().empty());
    EXPECT_TRUE(workspace.activated().empty());
}

TEST_F(DovuSuiteQuickActionsStripTests, RendersAsTheStoredImage) {
    for (const auto app : {DovuSuiteApp::dovuRAM, DovuSuiteApp::dovuKill, DovuSuiteApp::dovuPulse}) {
        install(app);
    }
    kill = DovuKillLiveStatus{};
    kill->problematicCount = 2;
    const View scene = VStack(Spacing{8}, {strip(DovuSuiteApp::dovuNotch, true).body()})
                           .padding(8)
                           .background(View(Color::hex(0x0C1F2B)));
    dovu::test::expectMatchesGolden(scene, {620, 44}, "suite-quick-actions-strip");
}

} // namespace
} // namespace dovu
