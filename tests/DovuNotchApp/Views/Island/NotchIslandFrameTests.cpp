// What the island costs per frame, hosted the way the app hosts it (rebuilt on every published
// change of the view model) on a frame clock the test moves one display frame at a time.
#include "DovuNotchApp/ViewModel/NotchViewModelFixture.hpp"
#include "DovuNotchApp/Views/Island/IslandTestModel.hpp"
#include "DovuNotchApp/Views/Island/NotchIslandModelBinding.hpp"
#include "DovuNotchApp/Views/Tabs/NotchTabModelBinding.hpp"
#include "support/FramedHost.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace notch::testing {
namespace {

using Event = NotchStateMachine::Event;
using platform::Rect;
using platform::ui::TestId;
using testing_support::FramedHost;

constexpr int tenSeconds = 600;

bool covers(const Rect& outer, const Rect& inner) {
    constexpr double slack = 1e-9;
    return outer.minX() <= inner.minX() + slack && outer.minY() <= inner.minY() + slack &&
           outer.maxX() + slack >= inner.maxX() && outer.maxY() + slack >= inner.maxY();
}

class NotchIslandFrameTest : public NotchViewModelTest {
protected:
    NotchViewModel& started() {
        auto& vm = makeModel();
        vm.start();
        mainQueue.drain();
        return vm;
    }

    void play(NotchViewModel& vm) {
        vm.selectTab(NotchTab::media);
        media.answerAllFetches(track("Song", "Spotify", true));
        mainQueue.drain();
        ASSERT_TRUE(vm.mediaTrack() && vm.mediaTrack()->isPlaying);
    }

    // The island at the size of its state, painted once.
    FramedHost& host(NotchViewModel& vm) {
        framed = std::make_unique<FramedHost>(
            [&vm] {
                return islandRootView(vm, [&vm](NotchTab tab) { return tabContentView(vm, tab, NotchTabHost{}); });
            },
            test::islandFakeText, vm.geometry().rect(vm.visualState()).size());
        refresh = vm.changed().subscribe([this] { framed->host.invalidate(); });
        framed->paint();
        return *framed;
    }

    std::unique_ptr<FramedHost> framed;
    platform::Subscription refresh;
};

TEST_F(NotchIslandFrameTest, aPlayingTrackAsksForOneFramePerTickAndNoLayoutOnThePillAndOnTheMediaTab) {
    auto& vm = started();
    play(vm);
    struct Row {
        const char* name;
        std::function<void()> show;
        NotchVisualState state;
    };
    for (const Row& row :
         {Row{"peek pill", [] {}, NotchVisualState::peek},
          Row{"media tab", [&] { vm.applyStateEvent(Event::expand(false)); }, NotchVisualState::expanded}}) {
        SCOPED_TRACE(row.name);
        row.show();
        ASSERT_EQ(vm.visualState(), row.state);
        ASSERT_EQ(vm.activeTab(), NotchTab::media);
        FramedHost& island = host(vm);
        const Rect waveform = island.host.tree()->find(TestId{"variableColorSymbol"}).frame();
        ASSERT_FALSE(waveform.isEmpty());
        const int builds = island.host.buildCount();

        EXPECT_LE(island.runFrames(tenSeconds), 1) << "at most one frame asked for per tick";
        EXPECT_EQ(island.host.buildCount(), builds) << "no layout while nothing changed";
        // Each of the symbol's parts goes on and off once a 1.2 s sweep; the media tab's time may
        // add a tick a second.
        const double partChanges = 10 / 1.2 * 2 * std::size(platform::ui::test::FakeTextSystem::symbolPartsOfEvery);
        EXPECT_GE(island.clock.ticks(), partChanges - 1) << "the waveform moves on";
        EXPECT_LE(island.clock.ticks(), partChanges + 10 + 1) << "only when a part goes on or off";
        ASSERT_EQ(island.lastPainted.size(), 1u);
        const Rect painted = island.lastPainted.front();
        EXPECT_TRUE(covers(painted, waveform)) << "the waveform's own rectangle is painted";
        EXPECT_LE(painted.width * painted.height, (waveform.width + 6) * (waveform.height + 6)) << "and no more";
    }
}

TEST_F(NotchIslandFrameTest, withNothingPlayingNoFrameIsAskedForInTenSeconds) {
    // A mixer-managed app playing audio shows a still waveform on the collapsed island.
    audio.apps = {audioApp("player", true, false)};
    auto& vm = started();
    vm.refreshActiveAudioApps();
    ASSERT_EQ(vm.visualState(), NotchVisualState::collapsed);
    for (const bool waveform : {true, false}) {
        SCOPED_TRACE(waveform ? "a still waveform" : "nothing at all");
        if (!waveform) {
            audio.apps.clear();
            vm.refreshActiveAudioApps();
        }
        FramedHost& island = host(vm);
        EXPECT_EQ(static_cast<bool>(island.host.tree()->find(TestId{"variableColorSymbol"})), waveform);
        island.runFrames(tenSeconds);
        EXPECT_EQ(island.clock.asks(), 0);
        EXPECT_EQ(island.paints, 1);
    }
}

} // namespace
} // namespace notch::testing
