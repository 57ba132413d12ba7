#include "DovuNotchApp/Views/Tabs/NotchMediaTabView.hpp"

#include "DovuNotchApp/Views/Tabs/TabTestModel.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "support/FramedHost.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace notch {
namespace {

using namespace platform::ui;
using platform::Rect;
using platform::Size;
using tabtest::laidOut;
namespace tokens = dovu::DovuGlassTokens;

struct Fixture {
    std::shared_ptr<tabtest::TabActionLog> log = std::make_shared<tabtest::TabActionLog>();
    NotchTabModel model;
    Fixture() { model.actions = tabtest::recordingTabActions(log); }
    LayoutTree tree(Size size = tabtest::standardTabArea) const {
        return laidOut(NotchMediaTabView{model}.body(), size);
    }
};

TEST(NotchMediaTab, layoutSwitchPicksTheCardForTrackAndAudioApps) {
    struct Row {
        const char* name;
        std::optional<std::string> title;
        bool mixerInstalled;
        bool audioApps;
        NotchDensityMode density;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    };
    const auto minimal = NotchDensityMode::minimal;
    const auto standard = NotchDensityMode::standard;
    const Row rows[] = {
        {"trackAndAudioMinimal", "Song", true, true, minimal, {"compactTrackCard", "audioStrip"}, {"trackCard"}},
        {"trackAndAudioStandard", "Song", true, true, standard, {"trackCard", "audioStrip"}, {"compactTrackCard"}},
        {"trackAlone", "Song", true, false, minimal, {"trackCard"}, {"audioStrip", "mixerCard"}},
        {"soundServerAppsWithoutMixer",
         "Song",
         false,
         true,
         minimal,
         {"compactTrackCard", "audioStrip"},
         {"trackCard"}},
        {"blankTitleShowsMixer", "  \n", true, true, minimal, {"mixerCard"}, {"trackCard", "compactTrackCard"}},
        {"blankTitleShowsIdle", " ", true, false, minimal, {"idleCard"}, {"trackCard"}},
        {"noTrackNoMixer", std::nullopt, false, true, standard, {"mixerCard"}, {"idleCard"}},
        {"noTrackNoAudio", std::nullopt, true, false, standard, {"idleCard"}, {"mixerCard"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        if (row.title) {
            f.model.mediaTrack = tabtest::mediaTrack(*row.title, true);
        }
        f.model.isDovuMixerInstalled = row.mixerInstalled;
        if (row.audioApps) {
            f.model.activeAudioApps = {tabtest::audioApp("Zoom", true, false)};
        }
        f.model.settings.densityMode = row.density;
        const auto tree = f.tree();
        for (const char* id : row.shown) {
            EXPECT_TRUE(tree.find(TestId{id})) << id;
        }
        for (const char* id : row.absent) {
            EXPECT_FALSE(tree.find(TestId{id})) << id;
        }
    }
}

TEST(NotchMediaTab, stripSitsUnderTheCardByDensity) {
    for (const auto& [density, gap] : {std::pair{NotchDensityMode::minimal, 5.0}, {NotchDensityMode::standard, 8.0}}) {
        Fixture f;
        f.model.settings.densityMode = density;
        f.model.mediaTrack = tabtest::mediaTrack("Song", true);
        f.model.isDovuMixerInstalled = true;
        f.model.activeAudioApps = {tabtest::audioApp("Zoom", true, false)};
        const auto tree = f.tree(Size{436, 240});
        const auto card = tree.find(TestId{density == NotchDensityMode::minimal ? "compactTrackCard" : "trackCard"});
        EXPECT_DOUBLE_EQ(tree.find(TestId{"audioStrip"}).frame().y - card.frame().maxY(), gap);
    }
}

TEST(NotchMediaTab, cardFormsFollowTheirSizeTable) {
    struct Row {
        const char* name;
        NotchDensityMode density;
        bool audio;
        double artwork;
        bool capsule;
        bool timeLabels;
        double playDiameter;
    };
    const Row rows[] = {
        {"compact", NotchDensityMode::minimal, true, 42, false, false, 26},
        {"minimal", NotchDensityMode::minimal, false, 64, true, true, 34},
        {"standard", NotchDensityMode::standard, false, 84, true, true, 34},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.model.settings.densityMode = row.density;
        f.model.mediaTrack = tabtest::mediaTrack("Song", false);
        if (row.audio) {
            f.model.activeAudioApps = {tabtest::audioApp("Zoom", true, false)};
        }
        const auto tree = f.tree(Size{436, 240});
        const auto artwork = tree.find(TestId{"artwork"}).frame();
        EXPECT_EQ(artwork.width, row.artwork);
        EXPECT_EQ(artwork.height, row.artwork);
        EXPECT_EQ(bool(tree.find(TestId{"sourceCapsule"})), row.capsule);
        EXPECT_EQ(bool(tree.find(TestId{"totalTime"})), row.timeLabels);
        EXPECT_EQ(bool(tree.find(TestId{"controlsRow"})), row.timeLabels);
        EXPECT_EQ(bool(tree.find(TestId{"volumeBar"})), row.timeLabels);
        EXPECT_EQ(tree.find(TestId{"transport:play.fill"}).frame().width, row.playDiameter);
        EXPECT_EQ(tree.find(TestId{"artworkGlyph"}).symbolName(), "music.note");
    }
}

TEST(NotchMediaTab, subtitleJoinsWhatIsThere) {
    struct Row {
        const char* artist;
        const char* album;
        const char* expected;
    };
    for (const Row& row : {Row{"Artist", "", "Artist"}, Row{"", "", ""}, Row{"Artist", "Album", "Artist · Album"},
                           Row{"", "Album", "Album"}, Row{" ", "Album", "  · Album"}}) {
        NotchMediaTrack track = tabtest::mediaTrack("Song", true);
        track.artist = row.artist;
        track.album = row.album;
        EXPECT_EQ(NotchMediaTabView::subtitle(track), row.expected);
    }
    Fixture f;
    f.model.mediaTrack = tabtest::mediaTrack("Song", true);
    f.model.mediaTrack->artist = "";
    f.model.mediaTrack->album = "";
    EXPECT_FALSE(f.tree().find(TestId{"trackSubtitle"}));
}

TEST(NotchMediaTab, timesAndProgressStayDefinedForAnyPlayerNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        double elapsed;
        double duration;
        const char* elapsedText;
        const char* totalText;
        double fillFraction; // of the bar's width; 0 means the 4-point minimum
    };
    const Row rows[] = {
        {"hourLong", 125, 3725, "02:05", "1:02:05", 125.0 / 3725},
        {"zeroDuration", 10, 0, "00:10", "00:00", 0},
        {"elapsedBeyondEnd", 300, 200, "05:00", "03:20", 1},
        {"negativeDuration", 10, -5, "00:10", "--:--", 0},
        {"notANumber", nan, nan, "--:--", "--:--", 0},
        {"infinite", inf, -inf, "--:--", "--:--", 0},
        {"negativeElapsed", -3, 200, "--:--", "03:20", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.model.mediaTrack = tabtest::mediaTrack("Song", true);
        f.model.mediaTrack->elapsedSeconds = row.elapsed;
        f.model.mediaTrack->durationSeconds = row.duration;
        const auto tree = f.tree();
        EXPECT_EQ(tree.find(TestId{"elapsedTime"}).text(), row.elapsedText);
        EXPECT_EQ(tree.find(TestId{"totalTime"}).text(), row.totalText);
        const double width = tree.find(TestId{"progressBar"}).frame().width;
        const double fill = tree.find(TestId{"progressFill"}).frame().width;
        EXPECT_DOUBLE_EQ(fill, std::max(width * row.fillFraction, 4.0));
    }
}

// A playing track's time counts on once a second from where it was read, drawing the bar and the
// times again inside the card, with no build; a paused one holds still.
TEST(NotchMediaTab, aPlayingTracksTimeRunsOnOnceASecondWithoutABuild) {
    using namespace std::chrono_literals;
    struct Row {
        const char* name;
        bool playing;
        std::vector<const char*> shown;
    };
    const Row rows[] = {
        {"playing", true, {"00:50", "00:51", "00:52", "00:53"}},
        {"paused", false, {"00:50", "00:50", "00:50", "00:50"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        const platform::SystemTime read{1000s};
        f.model.mediaTrack = tabtest::mediaTrack("Song", row.playing);
        f.model.mediaTrack->positionReadAt = read;
        testing_support::FramedHost framed([&f] { return NotchMediaTabView{f.model}.body(); }, tabtest::tabFakeText,
                                           tabtest::standardTabArea);
        // The wall clock moves with the frames; the track was read as the tab was first shown.
        f.model.clock = [&framed, read, start = framed.clock.now()] {
            return read + std::chrono::duration_cast<platform::SystemTime::duration>(
                              std::chrono::duration<double>(framed.clock.now() - start));
        };
        framed.paint();
        const int builds = framed.host.buildCount();
        const Rect card = framed.host.tree()->find(TestId{"trackCard"}).frame();
        // Seen mid-second: a second's tick may wait a little for the waveform's next frame.
        framed.runFrames(30);
        for (std::size_t second = 0; second < row.shown.size(); ++second) {
            if (second > 0) {
                framed.runFrames(60);
            }
            EXPECT_EQ(framed.host.tree()->find(TestId{"elapsedTime"}).text(), row.shown[second]) << second;
        }
        EXPECT_EQ(framed.host.buildCount(), builds);
        EXPECT_EQ(framed.lastPainted.empty(), !row.playing) << "the playing card repaints rectangles of its own";
        for (const Rect& painted : framed.lastPainted) {
            EXPECT_TRUE(card.contains(painted.center())) << "only inside the card";
        }
    }
}

TEST(NotchMediaTab, controlsRunTheViewModelOperations) {
    Fixture f;
    f.model.mediaTrack = tabtest::mediaTrack("Song", true, std::nullopt);
    const auto tree = f.tree();
    EXPECT_TRUE(tree.find(TestId{"transport:pause.fill"}));
    EXPECT_EQ(tree.find(TestId{"artworkGlyph"}).symbolName(), "waveform");
    EXPECT_FALSE(tree.find(TestId{"volumeBar"}));
    // Without a volume bar the spacer pushes the refresh button to the row's end.
    EXPECT_DOUBLE_EQ(tree.find(TestId{"refreshButton"}).frame().maxX(),
                     tree.find(TestId{"controlsRow"}).frame().maxX());
    EXPECT_EQ(tree.helpAt(tree.find(TestId{"refreshButton"}).frame().center()), "Refresh player state");
    for (const char* id :
         {"transport:backward.fill", "transport:pause.fill", "transport:forward.fill", "refreshButton"}) {
        EXPECT_TRUE(tree.tap(tree.find(TestId{id}).frame().center())) << id;
    }
    EXPECT_EQ(f.log->calls,
              (std::vector<std::string>{"media previous", "media playPause", "media next", "refreshMedia"}));

    Fixture compact;
    compact.model.mediaTrack = tabtest::mediaTrack("Song", false);
    compact.model.isDovuMixerInstalled = true;
    compact.model.activeAudioApps = {tabtest::audioApp("Zoom", true, false)};
    const auto compactTree = compact.tree();
    EXPECT_TRUE(compactTree.tap(compactTree.find(TestId{"transport:play.fill"}).frame().center()));
    EXPECT_EQ(compact.log->calls, (std::vector<std::string>{"media playPause"}));
}

// The tab on a host that keeps its state across rebuilds, clicked as a window clicks it.
struct HostedMediaTab {
    Fixture fixture;
    platform::ManualMainQueue mainQueue;
    ViewHost host{[this] { return NotchMediaTabView{fixture.model}.body(); }, mainQueue, tabtest::tabFakeText};
    Interaction interaction;

    const LayoutTree& tree() {
        mainQueue.drain();
        host.invalidate();
        return host.layout(tabtest::standardTabArea, interaction.environment());
    }
    void click(platform::Point point) {
        interaction.pointerPressed(tree(), point);
        interaction.pointerReleased(tree(), point);
    }
};

TEST(NotchMediaTab, playAndPauseStayUnderThePointerWhileThePausedPlayerLeavesTheAudioList) {
    for (const auto density : {NotchDensityMode::minimal, NotchDensityMode::standard}) {
        SCOPED_TRACE(density == NotchDensityMode::minimal ? "minimal" : "standard");
        HostedMediaTab tab;
        NotchTabModel& model = tab.fixture.model;
        model.settings.densityMode = density;
        model.mediaTrack = tabtest::mediaTrack("Song", true);
        model.activeAudioApps = {tabtest::audioApp("mpv", true, false)};
        const Rect pause = tab.tree().find(TestId{"transport:pause.fill"}).frame();
        const Rect strip = tab.tree().find(TestId{"audioStrip"}).frame();
        tab.click(pause.center());

        // Paused: the player's stream is no longer listed.
        model.mediaTrack->isPlaying = false;
        model.activeAudioApps.clear();
        EXPECT_EQ(tab.tree().find(TestId{"transport:play.fill"}).frame(), pause);
        EXPECT_EQ(tab.tree().find(TestId{"audioStripPlace"}).frame(), strip);
        EXPECT_FALSE(tab.tree().tap(strip.center())) << "the strip's place takes no click";
        tab.click(pause.center());

        // Playing again before the audio list has caught up, then with it.
        model.mediaTrack->isPlaying = true;
        EXPECT_EQ(tab.tree().find(TestId{"transport:pause.fill"}).frame(), pause);
        model.activeAudioApps = {tabtest::audioApp("mpv", true, false)};
        EXPECT_EQ(tab.tree().find(TestId{"transport:pause.fill"}).frame(), pause);
        EXPECT_EQ(tab.fixture.log->calls, (std::vector<std::string>{"media playPause", "media playPause"}));

        // Another track without audio apps takes its own layout.
        model.mediaTrack = tabtest::mediaTrack("Other Song", false);
        model.activeAudioApps.clear();
        EXPECT_TRUE(tab.tree().find(TestId{"trackCard"}));
        EXPECT_FALSE(tab.tree().find(TestId{"audioStripPlace"}));
    }
}

TEST(NotchMediaTab, idleCardExplainsByMixerAndLanguage) {
    struct Row {
        const char* name;
        bool mixer;
        dovu::DovuLanguage language;
        const char* heading;
        const char* explanationStart;
        const char* check;
    };
    const Row rows[] = {
        {"noMixer", false, dovu::DovuLanguage::en, "No Active Player Detected", "Start DovuMusic", "Check"},
        {"mixer", true, dovu::DovuLanguage::en, "No Active Player Detected", "Play audio in any app", "Check"},
        {"turkish", true, dovu::DovuLanguage::tr, "Aktif Oynatıcı Algılanmadı", "Herhangi bir uygulamada",
         "Kontrol Et"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.model.isDovuMixerInstalled = row.mixer;
        f.model.language = row.language;
        const auto tree = f.tree();
        EXPECT_TRUE(tree.findText(row.heading));
        EXPECT_EQ(tree.find(TestId{"idleExplanation"}).text()->rfind(row.explanationStart, 0), 0u);
        EXPECT_TRUE(tree.findText(row.check));
        // The card takes the whole tab area and the explanation is never cut short.
        EXPECT_EQ(tree.find(TestId{"idleCard"}).frame().size(), tabtest::standardTabArea);
        EXPECT_FALSE(tree.find(TestId{"idleExplanation"}).textLayout()->truncated);
        EXPECT_TRUE(tree.tap(tree.find(TestId{"checkButton"}).frame().center()));
        EXPECT_EQ(f.log->calls, (std::vector<std::string>{"refreshMedia"}));
    }
}

} // namespace
} // namespace notch
