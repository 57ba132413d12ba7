#include "ViruVor/UI/Suite/DovuOffloadProgressBanner.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace dovu {
namespace {

using namespace platform::ui;
using StepState = DovuOffloadProgressBanner::StepState;

const platform::ui::test::FakeTextSystem fakeText;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

DovuRAMOffloadLiveProgress running(std::int64_t step, double fraction) {
    DovuRAMOffloadLiveProgress progress;
    progress.isRunning = true;
    progress.stepIndex = step;
    progress.totalSteps = 4;
    progress.fractionCompleted = fraction;
    progress.phaseTitleEN = "Freezing idle apps";
    progress.phaseTitleTR = "Pasifler donduruluyor";
    progress.detailEN = "Safari, Mail";
    progress.allocatedBytes = 1'500'000'000;
    progress.targetBytes = 4'000'000'000;
    return progress;
}

TEST(DovuOffloadProgressBanner, FractionsAreFiniteAndStayInsideTheTrack) {
    struct Row {
        double fraction;
        int percent;
        double fill;
    };
    const Row rows[] = {{0, 0, 0},    {0.004, 0, 6}, {0.125, 13, 25}, {1, 100, 200}, {1.7, 100, 200},
                        {-0.3, 0, 0}, {nan, 0, 0},   {inf, 0, 0},     {-inf, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fraction);
        const DovuOffloadProgressBanner banner{running(2, row.fraction), DovuLanguage::en, false, {}, {}};
        EXPECT_EQ(banner.percentage(), row.percent);
        EXPECT_DOUBLE_EQ(banner.fillWidth(200), row.fill);
        const auto tree = layout(banner.body(), {520, 140}, fakeText);
        EXPECT_TRUE(tree.findText(std::to_string(row.percent) + "%"));
    }
    const DovuOffloadProgressBanner narrow{running(2, 0.01), DovuLanguage::en, false, {}, {}};
    EXPECT_DOUBLE_EQ(narrow.fillWidth(4), 4);
    EXPECT_DOUBLE_EQ(narrow.fillWidth(nan), 0);
}

TEST(DovuOffloadProgressBanner, AccentFollowsSummaryThenPressure) {
    struct Row {
        bool completed;
        const char* pressure;
        Color expected;
    };
    const Row rows[] = {{true, "critical", DovuGlassTokens::success},
                        {false, "critical", DovuGlassTokens::danger},
                        {false, "warning", DovuGlassTokens::warning},
                        {false, "Critical", DovuGlassTokens::accentViolet},
                        {false, "", DovuGlassTokens::accentViolet}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pressure);
        auto progress = running(2, 0.5);
        progress.isCompletedSummary = row.completed;
        progress.livePressure = row.pressure;
        EXPECT_EQ((DovuOffloadProgressBanner{progress, DovuLanguage::en, false, {}, {}}.accentColor()), row.expected);
    }
}

TEST(DovuOffloadProgressBanner, StepPillsFollowTheStepAndTheRun) {
    struct Row {
        const char* name;
        std::int64_t step;
        bool running;
        bool completed;
        std::array<StepState, 4> states;
    };
    const auto d = StepState::done, c = StepState::current, p = StepState::pending;
    const Row rows[] = {
        {"running step 2", 2, true, false, {d, c, p, p}},
        {"stopped at step 2", 2, false, false, {d, p, p, p}},
        {"beyond the last step", 5, true, false, {d, d, d, d}},
        {"before the first", 0, true, false, {p, p, p, p}},
        {"completed", 1, false, true, {d, d, d, d}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto progress = running(row.step, 0.5);
        progress.isRunning = row.running;
        progress.isCompletedSummary = row.completed;
        const DovuOffloadProgressBanner banner{progress, DovuLanguage::en, false, {}, {}};
        for (int index = 1; index <= 4; ++index) {
            EXPECT_EQ(banner.stepPill(index).state, row.states[static_cast<std::size_t>(index - 1)]) << index;
        }
    }
    auto stillRunning = running(3, 1);
    stillRunning.isCompletedSummary = true;
    const DovuOffloadProgressBanner banner{stillRunning, DovuLanguage::en, false, {}, {}};
    EXPECT_TRUE(banner.stepPill(3).isAlsoCurrent);
    EXPECT_FALSE(banner.stepPill(2).isAlsoCurrent);
}

TEST(DovuOffloadProgressBanner, ShowsBytesAndTheOneButtonThatFits) {
    int cancels = 0;
    int dismissals = 0;
    const auto cancel = [&] { ++cancels; };
    const auto dismiss = [&] { ++dismissals; };

    const auto live =
        layout(DovuOffloadProgressBanner{running(2, 0.5), DovuLanguage::en, false, cancel, dismiss}.body(), {520, 140},
               fakeText);
    EXPECT_TRUE(live.findText("STEP 2/4"));
    EXPECT_TRUE(live.findText("1.50 GB / 4.00 GB"));
    EXPECT_TRUE(live.findText("2. Freeze Idle Apps"));
    EXPECT_FALSE(live.findSymbol("xmark"));
    ASSERT_TRUE(live.tap(live.findText("Cancel").frame().center()));
    EXPECT_EQ(cancels, 1);

    auto stopped = running(2, 1);
    stopped.isRunning = false;
    stopped.isCompletedSummary = true;
    stopped.detailEN = "";
    const auto done = layout(DovuOffloadProgressBanner{stopped, DovuLanguage::tr, true, cancel, dismiss}.body(),
                             {520, 140}, fakeText);
    EXPECT_TRUE(done.findText("TAMAMLANDI"));
    EXPECT_TRUE(done.findText("Pasifler donduruluyor"));
    EXPECT_FALSE(done.findText("İptal"));
    EXPECT_FALSE(done.findText("1.50 GB / 4.00 GB"));
    EXPECT_FALSE(done.findText("1. Bellek Ölçümü"));
    EXPECT_FALSE(done.findText("Safari, Mail"));
    ASSERT_TRUE(done.tap(done.findSymbol("xmark").frame().center()));
    EXPECT_EQ(dismissals, 1);

    auto noTarget = running(1, 0.1);
    noTarget.targetBytes = 0;
    const auto bare =
        layout(DovuOffloadProgressBanner{noTarget, DovuLanguage::tr, false, {}, {}}.body(), {520, 140}, fakeText);
    EXPECT_TRUE(bare.findText("Safari, Mail"));
    EXPECT_FALSE(bare.findText("0 B / 0 B"));
    EXPECT_FALSE(bare.findText("İptal"));
}

TEST(DovuOffloadProgressBanner, RendersAsTheStoredImages) {
    auto stopped = running(4, 1);
    stopped.isRunning = false;
    stopped.isCompletedSummary = true;
    auto critical = running(3, nan);
    critical.livePressure = "critical";
    const View scene =
        VStack(Spacing{10},
               {
                   DovuOffloadProgressBanner{running(2, 0.42), DovuLanguage::en, false, [] {}, {}}.body(),
                   DovuOffloadProgressBanner{critical, DovuLanguage::en, true, [] {}, {}}.body(),
                   DovuOffloadProgressBanner{stopped, DovuLanguage::en, true, {}, [] {}}.body(),
               })
            .padding(10)
            .background(View(Color::hex(0x0C1F2B)));
    dovu::test::expectMatchesGolden(scene, {560, 300}, "offload-progress-banner");
}

} // namespace
} // namespace dovu
