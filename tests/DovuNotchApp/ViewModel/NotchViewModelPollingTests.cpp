#include "NotchViewModelFixture.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace notch::testing {
namespace {

using Event = NotchStateMachine::Event;

class NotchViewModelPollingTest : public NotchViewModelTest {
protected:
    NotchViewModel& started() {
        auto& vm = makeModel();
        vm.start();
        mainQueue.drain();
        return vm;
    }
    // Card reads stand for ticks: every tick past the enabled and hidden tests reads them once.
    std::size_t ticksSince(std::size_t cardReads) const { return suite.cardReads.size() - cardReads; }
};

TEST_F(NotchViewModelPollingTest, TicksEverySixSecondsCollapsedAndTwoExpanded) {
    auto& vm = started();
    auto reads = suite.cardReads.size();
    scheduler.advance(5999ms);
    EXPECT_EQ(ticksSince(reads), 0u);
    scheduler.advance(1ms);
    EXPECT_EQ(ticksSince(reads), 1u);
    scheduler.advance(12s);
    EXPECT_EQ(ticksSince(reads), 3u);

    vm.applyStateEvent(Event::togglePin());
    ASSERT_EQ(vm.visualState(), NotchVisualState::expanded);
    scheduler.advance(6s); // the sleep already begun still lasts 6 s
    reads = suite.cardReads.size();
    scheduler.advance(6s);
    EXPECT_EQ(ticksSince(reads), 3u);
    EXPECT_TRUE(media.pendingFetches.empty()); // suite tab, nothing playing: no player is asked
}

TEST_F(NotchViewModelPollingTest, DisabledOverlayTicksDoNothing) {
    saveSettings([](NotchSettings& settings) { settings.enabled = false; });
    started();
    const auto reads = suite.cardReads.size();
    const auto queries = calendarStore->queries;
    fullscreen.askedScreens.clear();
    scheduler.advance(60s);
    EXPECT_EQ(ticksSince(reads), 0u);
    EXPECT_EQ(calendarStore->queries, queries);
    EXPECT_TRUE(fullscreen.askedScreens.empty());
    EXPECT_EQ(scheduler.pendingCount(), 1u); // the loop keeps running
}

TEST_F(NotchViewModelPollingTest, MediaIsPolledOnTheMediaTabAndForAPlayingTrack) {
    auto& vm = started();
    vm.selectTab(NotchTab::media);
    media.answerAllFetches(track("Song", "Spotify", true));
    ASSERT_TRUE(vm.mediaTrack());

    // Collapsed with a playing track: the first tick at least 5.5 s after the last poll.
    scheduler.advance(6s);
    EXPECT_EQ(media.pendingFetches.size(), 1u);
    media.answerAllFetches(track("Song", "Spotify", true));
    scheduler.advance(6s);
    EXPECT_EQ(media.pendingFetches.size(), 1u);
    media.answerAllFetches(track("Song", "Spotify", false));

    // Paused and collapsed: no more polls.
    scheduler.advance(12s);
    EXPECT_TRUE(media.pendingFetches.empty());

    // Expanded on the media tab: every 2 s tick polls, and reads the audio apps once.
    vm.applyStateEvent(Event::togglePin());
    scheduler.advance(6s); // the sleep begun while collapsed
    media.answerAllFetches(track("Song", "Spotify", false));
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        const auto audioReads = audio.fetches;
        scheduler.advance(2s);
        EXPECT_EQ(media.pendingFetches.size(), 1u);
        media.answerAllFetches(track("Song", "Spotify", false));
        EXPECT_EQ(audio.fetches, audioReads + 1);
    }

    // The media tab's refresh button asks for both.
    const auto audioReads = audio.fetches;
    vm.refreshMedia();
    EXPECT_EQ(audio.fetches, audioReads + 1);
    EXPECT_EQ(media.pendingFetches.size(), 1u);
}

TEST_F(NotchViewModelPollingTest, TicksNeverOverlapWhileThePlayersAnswer) {
    auto& vm = started();
    vm.selectTab(NotchTab::media);
    vm.applyStateEvent(Event::togglePin());
    media.answerAllFetches(std::nullopt);
    scheduler.advance(6s); // first tick asks the players
    ASSERT_EQ(media.pendingFetches.size(), 1u);
    const auto reads = suite.cardReads.size();

    scheduler.advance(20s);
    EXPECT_EQ(media.pendingFetches.size(), 1u);
    EXPECT_EQ(ticksSince(reads), 0u); // the tick waits for its answer, no second tick starts

    media.answerAllFetches(std::nullopt);
    EXPECT_EQ(ticksSince(reads), 1u); // the tick finishes with the cards
    scheduler.advance(2s);
    EXPECT_EQ(media.pendingFetches.size(), 1u);
}

TEST_F(NotchViewModelPollingTest, OverlappingMediaRefreshesPublishTheNewestAnswer) {
    auto& vm = makeModel();
    vm.refreshMedia();
    vm.refreshMedia();
    ASSERT_EQ(media.pendingFetches.size(), 2u);
    media.answerFetch(1, track("Newer", "Spotify", true));
    media.answerFetch(0, track("Older", "Spotify", true));
    ASSERT_TRUE(vm.mediaTrack());
    EXPECT_EQ(vm.mediaTrack()->title, "Newer");
}

// The views run a playing track's time on by themselves: a poll that finds it where it had got to
// publishes nothing, while a jump of its position or a change of its state does.
TEST_F(NotchViewModelPollingTest, APlayingTrackFoundWhereItsTimeRanOnPublishesNoChange) {
    auto& vm = makeModel();
    const platform::SystemTime read = scheduler.now();
    auto at = [&](double elapsed, std::chrono::seconds later, bool playing = true) {
        NotchMediaTrack found = track("Song", "Spotify", playing);
        found.elapsedSeconds = elapsed;
        found.positionReadAt = read + later;
        return found;
    };
    struct Step {
        const char* name;
        NotchMediaTrack found;
        bool published;
    };
    const Step steps[] = {
        {"first", at(10, 0s), true},  {"ranOn", at(12, 2s), false},        {"ranOnAgain", at(14.2, 4s), false},
        {"seeked", at(60, 6s), true}, {"paused", at(62, 8s, false), true}, {"stillPaused", at(62, 10s, false), false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        changes = 0;
        vm.refreshMedia();
        media.answerAllFetches(step.found);
        EXPECT_EQ(changes > 0, step.published);
        EXPECT_EQ(vm.mediaTrack(), step.found) << "the newest reading is kept";
    }
}

// The cards are read off the UI thread: a refresh returns at once, and a read that answers
// after a newer one never replaces the newer cards.
TEST_F(NotchViewModelPollingTest, CardReadsAnswerLaterAndOnlyTheNewestIsPublished) {
    suite.holdCardReads = true;
    auto& vm = makeModel();
    vm.refreshSuiteTelemetry();
    vm.refreshSuiteTelemetry();
    ASSERT_EQ(suite.pendingCardReads.size(), 3u);
    EXPECT_TRUE(vm.suiteCards().empty());

    const std::vector<NotchSuiteCard> newer{card(dovu::DovuSuiteApp::dovuRAM, NotchSuiteCard::Tone::danger)};
    const std::vector<NotchSuiteCard> older{card(dovu::DovuSuiteApp::dovuKill, NotchSuiteCard::Tone::active)};
    changes = 0;
    suite.pendingCardReads[2](newer);
    EXPECT_EQ(vm.suiteCards(), newer);
    EXPECT_GT(changes, 0);
    // The urgent card reached the peek as soon as it was in.
    EXPECT_EQ(vm.visualState(), NotchVisualState::peek);
    suite.pendingCardReads[1](older);
    suite.pendingCardReads[0](older);
    EXPECT_EQ(vm.suiteCards(), newer);
}

TEST_F(NotchViewModelPollingTest, CalendarIsFetchedAtMostEveryFiftyFiveSeconds) {
    auto& vm = started();
    EXPECT_EQ(calendarStore->queries, 1);
    scheduler.advance(54s);
    mainQueue.drain();
    EXPECT_EQ(calendarStore->queries, 1);
    scheduler.advance(6s);
    mainQueue.drain();
    EXPECT_EQ(calendarStore->queries, 2);

    vm.refreshCalendarIfAuthorized(true);
    mainQueue.drain();
    EXPECT_EQ(calendarStore->queries, 3);
}

TEST_F(NotchViewModelPollingTest, RevokedCalendarAccessEmptiesTheEvents) {
    event("Standup", scheduler.now() + 10min, 30min);
    auto& vm = started();
    ASSERT_EQ(vm.calendarEvents().size(), 1u);

    calendarStore->access = platform::CalendarAccess::denied;
    vm.refreshCalendarIfAuthorized(false);
    EXPECT_TRUE(vm.calendarEvents().empty());
    EXPECT_EQ(vm.calendarPermission(), NotchCalendarPermissionStatus::denied);
}

TEST_F(NotchViewModelPollingTest, ImminentMeetingsAndThePeekHeadline) {
    struct Case {
        const char* name;
        std::chrono::minutes startsIn;
        std::chrono::minutes length;
        bool imminent;
    };
    const Case cases[] = {
        {"in29Minutes", 29min, 30min, true},
        {"in31Minutes", 31min, 30min, false},
        {"underWay", -10min, 30min, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calendarStore->records.clear();
        auto& vm = makeModel();
        event("Review", scheduler.now() + c.startsIn, c.length);
        vm.refreshCalendarIfAuthorized(true);
        mainQueue.drain();
        ASSERT_EQ(vm.calendarEvents().size(), 1u);
        EXPECT_EQ(vm.nextImminentMeeting().has_value(), c.imminent);
        EXPECT_EQ(vm.visualState() == NotchVisualState::peek, c.imminent);
        if (c.imminent) {
            EXPECT_EQ(vm.primaryPeekHeadline(), (c.startsIn > 0min ? "29m" : "LIVE") + std::string(" \u00B7 Review"));
        }
    }
}

TEST_F(NotchViewModelPollingTest, AMeetingComingCloseOrEndingMovesThePeekOnItsOwn) {
    auto& vm = makeModel();
    event("Planning", scheduler.now() + 32min, 10min);
    vm.refreshCalendarIfAuthorized(true);
    mainQueue.drain();
    ASSERT_EQ(vm.visualState(), NotchVisualState::collapsed);

    scheduler.advance(150s); // a collapsed island's tick follows the wall clock
    vm.performPollingTick();
    mainQueue.drain();
    EXPECT_EQ(vm.visualState(), NotchVisualState::peek);

    scheduler.advance(42min);
    vm.performPollingTick(); // the new fetch has not answered: the list still holds the meeting
    ASSERT_EQ(vm.calendarEvents().size(), 1u);
    EXPECT_FALSE(vm.nextImminentMeeting()); // ended meetings never count
    EXPECT_EQ(vm.visualState(), NotchVisualState::collapsed);
}

TEST_F(NotchViewModelPollingTest, PeekFollowsPlayingTracksAndUrgentLiveCards) {
    struct Case {
        const char* name;
        std::vector<NotchSuiteCard> cards;
        std::optional<NotchMediaTrack> music;
        bool peek;
        std::optional<std::string> headline;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt, false, std::nullopt},
        {"urgentLiveCard",
         {card(dovu::DovuSuiteApp::dovuRAM, NotchSuiteCard::Tone::danger)},
         std::nullopt,
         true,
         "DovuRAM \u00B7 42%"},
        {"standbyWarningGivesHeadlineOnly",
         {card(dovu::DovuSuiteApp::dovuKill, NotchSuiteCard::Tone::warning, true)},
         std::nullopt,
         false,
         "DovuKill \u00B7 42%"},
        {"playingTrack", {}, track("Tune", "DovuMusic", true), true, "Tune"},
        {"quietCardMetric",
         {card(dovu::DovuSuiteApp::dovuPulse, NotchSuiteCard::Tone::neutral)},
         track("Tune", "DovuMusic", false),
         false,
         "42%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        suite.cards = c.cards;
        media.musicTrack = c.music;
        auto& vm = makeModel();
        vm.refreshSuiteTelemetry();
        EXPECT_EQ(vm.visualState() == NotchVisualState::peek, c.peek);
        EXPECT_EQ(vm.primaryPeekHeadline(), c.headline);
    }
}

TEST_F(NotchViewModelPollingTest, MusicSiblingTrackRules) {
    auto& vm = makeModel();
    vm.refreshMedia();
    media.answerAllFetches(track("Other", "Spotify", true));

    media.musicTrack = track("Sibling", "DovuMusic", false);
    vm.refreshSuiteTelemetry();
    EXPECT_EQ(vm.mediaTrack()->title, "Other"); // a paused sibling never displaces another player

    media.musicTrack = track("Sibling", "DovuMusic", true);
    vm.refreshSuiteTelemetry();
    EXPECT_EQ(vm.mediaTrack()->title, "Sibling");

    media.musicTrack.reset();
    vm.refreshSuiteTelemetry();
    EXPECT_FALSE(vm.mediaTrack()); // the sibling stopped publishing
    EXPECT_NE(vm.visualState(), NotchVisualState::peek);

    vm.refreshMedia();
    media.answerAllFetches(track("Other", "Spotify", false));
    vm.refreshSuiteTelemetry();
    EXPECT_EQ(vm.mediaTrack()->title, "Other"); // other players' tracks stay
}

TEST_F(NotchViewModelPollingTest, ShelfIsPrunedEveryFifteenMinutes) {
    saveSettings([](NotchSettings& settings) { settings.shelfTTLHours = 1; });
    auto& vm = started();
    vm.addShelfURLs({makeFile("old.txt")});
    ASSERT_EQ(vm.shelfItems().size(), 1u);
    scheduler.advance(6s); // the first tick prunes (nothing is old yet)
    EXPECT_EQ(vm.shelfItems().size(), 1u);

    scheduler.advance(61min);
    EXPECT_TRUE(vm.shelfItems().empty());
}

TEST_F(NotchViewModelPollingTest, ShelfWrittenByAnotherProgramIsReloaded) {
    auto& vm = started();
    NotchRuriDazevStore otherProgram(folder / "shelf.json");
    ASSERT_TRUE(otherProgram.add({makeFile("from-cli.txt")}, scheduler.now()));
    EXPECT_TRUE(vm.shelfItems().empty());

    const int before = changes;
    scheduler.advance(6s); // without a folder notice the tick catches up
    ASSERT_EQ(vm.shelfItems().size(), 1u);
    EXPECT_EQ(vm.shelfItems().front().fileName, "from-cli.txt");
    EXPECT_GT(changes, before);

    vm.clearShelf();
    scheduler.advance(6s);
    EXPECT_TRUE(vm.shelfItems().empty());

    EXPECT_EQ(folderWatcher.folders, std::vector<std::filesystem::path>{folder.path()});
    ASSERT_TRUE(otherProgram.add({makeFile("second.txt")}, scheduler.now()));
    folderWatcher.changed.notify(); // the folder's notice reloads at once
    ASSERT_EQ(vm.shelfItems().size(), 1u);
    EXPECT_EQ(vm.shelfItems().front().fileName, "second.txt");

    vm.tearDown();
    EXPECT_EQ(folderWatcher.changed.observerCount(), 0u);
}

// A shelf that turns readable again (chmod 000, then 600) keeps its inode, time and size: only
// its status-change time tells, and the next tick reads it.
TEST_F(NotchViewModelPollingTest, AShelfWhoseStatusAloneChangedIsReadOnTheNextTick) {
    const auto file = folder / "shelf.json";
    auto& vm = started();
    ASSERT_TRUE(NotchRuriDazevStore(file).add({makeFile("qqqqqq.txt")}, scheduler.now()));
    scheduler.advance(6s);
    ASSERT_EQ(vm.shelfItems().size(), 1u);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    auto text = platform::AtomicFile::read(file).value();
    for (auto at = text.find("qqqqqq"); at != std::string::npos; at = text.find("qqqqqq", at)) {
        text.replace(at, 6, "zzzzzz");
    }
    // Rewritten in place with the old modification time, until the clock of status changes moves.
    struct stat after {};
    do {
        std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write(text.data(), std::ssize(text));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
    } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);

    scheduler.advance(6s);
    ASSERT_EQ(vm.shelfItems().size(), 1u);
    EXPECT_EQ(vm.shelfItems().front().fileName, "zzzzzz.txt");
}

} // namespace
} // namespace notch::testing
