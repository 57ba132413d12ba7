#include "DovuNotchCore/Services/NotchMediaService.hpp"

#include "Platform/Core/Media/MprisMediaPlayers.hpp"
#include "fakes/FakeMediaPlayers.hpp"
#include "support/FakeMprisPlayer.hpp"
#include "support/PrivateSessionBus.hpp"

#include "SuiteBusesForTests.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <future>

namespace {

using namespace std::chrono_literals;
using notch::NotchMediaAction;
using notch::NotchMediaService;
using notch::NotchMediaTrack;
using platform::MediaPlayerCommand;
using platform::MediaPlayerState;
using platform::PlaybackStatus;

constexpr const char* vlc = "org.mpris.MediaPlayer2.vlc";
constexpr const char* spotify = "org.mpris.MediaPlayer2.spotify";

MediaPlayerState playerState(const std::string& identity, PlaybackStatus status, const std::string& title) {
    MediaPlayerState state;
    state.identity = identity;
    state.status = status;
    state.title = title;
    state.artist = "Artist";
    state.album = "Album";
    state.durationSeconds = 200;
    state.positionSeconds = 20;
    state.volume = 0.5;
    return state;
}

class MediaService : public ::testing::Test {
protected:
    void publishSibling(dovu::DovuDate stamp, bool playing, const std::string& title = "Sibling Song") {
        m_buses.telemetry.publishMusicStatus(dovu::DovuMusicLiveStatus(stamp, m_buses.siblingPID, title, "Band",
                                                                       "Record", "Hi-Res", playing, 30, 240, 0.4),
                                             false);
    }

    testing_support::SuiteBusesForTests m_buses;
    fakes::FakeMediaPlayers m_players;
    NotchMediaService m_service{m_players, m_buses.telemetry, m_buses.commands, [this] { return m_buses.now; }};
};

TEST_F(MediaService, theSiblingsRecordCountsFor24Seconds) {
    struct Case {
        const char* name;
        std::chrono::seconds offset;
        bool used;
    };
    const Case cases[] = {
        {"fresh", 0s, true}, {"24sOld", -24s, true}, {"25sOld", -25s, false}, {"25sAhead", 25s, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publishSibling(m_buses.now + c.offset, true);
        EXPECT_EQ(m_service.fetchDovuMusicNowPlaying().has_value(), c.used);
    }
    const auto track = m_service.fetchDovuMusicNowPlaying();
    EXPECT_FALSE(track);
    publishSibling(m_buses.now - 3s, false);
    NotchMediaTrack expected("Sibling Song", "Band", "Record", "DovuMusic", false, 240, 30, 0.4, "Hi-Res");
    // Its position was where the record says when the record was written.
    expected.positionReadAt = m_buses.now - 3s;
    EXPECT_EQ(m_service.fetchDovuMusicNowPlaying(), expected);
    publishSibling(m_buses.now, true, " \n ");
    EXPECT_FALSE(m_service.fetchDovuMusicNowPlaying()) << "a blank title is no track";
}

TEST(MediaServiceTracks, theSiblingsNumbersAreCleaned) {
    dovu::DovuMusicLiveStatus status;
    status.title = "Song";
    status.durationSeconds = std::nan("");
    status.elapsedSeconds = -4;
    status.volume = 1.7;
    auto track = NotchMediaService::trackFromMusicStatus(status);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->durationSeconds, 0);
    EXPECT_EQ(track->elapsedSeconds, 0);
    EXPECT_EQ(track->volume, 1.0);
    EXPECT_EQ(track->qualityBadge, std::nullopt);

    status.durationSeconds = std::numeric_limits<double>::infinity();
    status.volume = std::nan("");
    track = NotchMediaService::trackFromMusicStatus(status);
    EXPECT_EQ(track->durationSeconds, 0);
    EXPECT_EQ(track->volume, 0.0);
}

TEST(MediaServiceTracks, aPlayerGivesATrackOnlyWhenPlayingOrPausedWithATitle) {
    auto paused = playerState("VLC", PlaybackStatus::paused, "  Song  ");
    paused.artist = "";
    paused.album = "";
    paused.durationSeconds = -3;
    paused.positionSeconds = std::nan("");
    EXPECT_EQ(NotchMediaService::trackFromPlayer(paused, "VLC"),
              NotchMediaTrack("Song", "", "", "VLC", false, 0, 0, std::nullopt, std::nullopt));
    EXPECT_FALSE(NotchMediaService::trackFromPlayer(playerState("VLC", PlaybackStatus::stopped, "Song"), "VLC"));
    EXPECT_FALSE(NotchMediaService::trackFromPlayer(playerState("VLC", PlaybackStatus::playing, " "), "VLC"));
}

TEST_F(MediaService, choosesThePlayingSourceInOrder) {
    EXPECT_FALSE(m_service.fetchNowPlaying());
    EXPECT_TRUE(m_players.asked().empty()) << "no player is asked when none is there";

    publishSibling(m_buses.now, false);
    auto track = m_service.fetchNowPlaying();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->sourceApp, "DovuMusic") << "a paused sibling track with nothing else";

    m_players.add(vlc, playerState("VLC media player", PlaybackStatus::playing, "Other Song"));
    track = m_service.fetchNowPlaying();
    EXPECT_EQ(track->sourceApp, "VLC media player");
    EXPECT_EQ(track->title, "Other Song");
    EXPECT_EQ(track->volume, std::nullopt);
    EXPECT_EQ(track->positionReadAt, m_buses.now) << "a player's position is as of its reading";

    m_players.add(spotify, playerState("Spotify", PlaybackStatus::playing, "Spotify Song"));
    track = m_service.fetchNowPlaying();
    EXPECT_EQ(track->sourceApp, "Spotify") << "Spotify wins over another playing player";
}

TEST_F(MediaService, theOtherPlayerIsTheFirstThatPlaysElseTheFirstPaused) {
    m_players.add("org.mpris.MediaPlayer2.stopped", playerState("Stopped", PlaybackStatus::stopped, "Song"));
    m_players.add("org.mpris.MediaPlayer2.paused", playerState("Paused", PlaybackStatus::paused, "Paused Song"));
    EXPECT_EQ(m_service.fetchNowPlaying()->sourceApp, "Paused");
    m_players.add("org.mpris.MediaPlayer2.playing", playerState("Playing", PlaybackStatus::playing, "Song"));
    EXPECT_EQ(m_service.fetchNowPlaying()->sourceApp, "Playing");
}

TEST_F(MediaService, commandsForTheSiblingGoOnlyToTheSibling) {
    m_players.add(spotify, playerState("Spotify", PlaybackStatus::playing, "Song"));
    EXPECT_FALSE(m_service.perform(NotchMediaAction::nextTrack, "DovuMusic")) << "the sibling does not run";
    EXPECT_TRUE(m_players.commands().empty());

    m_buses.run(dovu::DovuSuiteApp::dovuMusic);
    ASSERT_TRUE(m_service.perform(NotchMediaAction::nextTrack, "DovuMusic"));
    const auto command = m_buses.pendingCommand(dovu::DovuSuiteApp::dovuMusic);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, dovu::DovuSuiteCommandKind(dovu::DovuSuiteCommandKind::musicNextTrack));
    EXPECT_EQ(command->sourceApp, dovu::DovuSuiteApp(dovu::DovuSuiteApp::dovuNotch));
    EXPECT_EQ(command->payload, std::nullopt);
    EXPECT_TRUE(m_players.commands().empty());
}

TEST_F(MediaService, withoutASourceASiblingTrackRoutesToTheSibling) {
    m_buses.run(dovu::DovuSuiteApp::dovuMusic);
    publishSibling(m_buses.now, true);
    m_players.add(spotify, playerState("Spotify", PlaybackStatus::playing, "Song"));
    EXPECT_TRUE(m_service.perform(NotchMediaAction::playPause, std::nullopt));
    EXPECT_TRUE(m_buses.pendingCommand(dovu::DovuSuiteApp::dovuMusic));
    EXPECT_TRUE(m_players.commands().empty());
}

TEST_F(MediaService, commandsForAPlayerPickThePlayerThatIsThere) {
    EXPECT_FALSE(m_service.perform(NotchMediaAction::playPause, std::nullopt)) << "nothing to command";

    m_players.add(vlc, playerState("VLC media player", PlaybackStatus::paused, "Song"));
    EXPECT_TRUE(m_service.perform(NotchMediaAction::playPause, "Spotify")) << "Spotify is not there; VLC is";
    m_players.add(spotify, playerState("Spotify", PlaybackStatus::playing, "Song"));
    EXPECT_TRUE(m_service.perform(NotchMediaAction::previousTrack, "vlc media PLAYER"));
    EXPECT_TRUE(m_service.perform(NotchMediaAction::nextTrack, "Spotify"));
    EXPECT_TRUE(m_service.perform(NotchMediaAction::nextTrack, "Gone Player")) << "falls back to Spotify";
    const std::vector<fakes::FakeMediaPlayers::Command> expected = {
        {vlc, MediaPlayerCommand::playPause},
        {vlc, MediaPlayerCommand::previousTrack},
        {spotify, MediaPlayerCommand::nextTrack},
        {spotify, MediaPlayerCommand::nextTrack},
    };
    EXPECT_EQ(m_players.commands(), expected);
}

TEST_F(MediaService, theSiblingsVolumeTravelsAsThreeDecimals) {
    const std::pair<double, const char*> cases[] = {
        {1.7, "1.000"}, {-0.2, "0.000"}, {0.3333, "0.333"}, {0.5, "0.500"}, {std::nan(""), "0.000"}};
    for (const auto& [volume, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NotchMediaService::formattedVolume(volume), text);
    }
    EXPECT_FALSE(m_service.setDovuMusicVolume(0.5));
    m_buses.run(dovu::DovuSuiteApp::dovuMusic);
    ASSERT_TRUE(m_service.setDovuMusicVolume(1.7));
    const auto command = m_buses.pendingCommand(dovu::DovuSuiteApp::dovuMusic);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, dovu::DovuSuiteCommandKind(dovu::DovuSuiteCommandKind::musicSetVolume));
    EXPECT_EQ(command->payload, "1.000");
}

TEST_F(MediaService, answersOnTheMainQueue) {
    m_players.add(spotify, playerState("Spotify", PlaybackStatus::playing, "Song"));
    std::optional<std::optional<NotchMediaTrack>> track;
    std::optional<bool> handedOver;
    platform::ThreadExecutor executor;
    m_service.fetchNowPlayingInBackground(executor, m_buses.mainQueue, [&](auto result) { track = result; });
    m_service.performInBackground(NotchMediaAction::nextTrack, "Spotify", executor, m_buses.mainQueue,
                                  [&](bool result) { handedOver = result; });
    executor.waitUntilIdle();
    EXPECT_FALSE(track);
    m_buses.mainQueue.drain();
    ASSERT_TRUE(track && *track);
    EXPECT_EQ((*track)->sourceApp, "Spotify");
    EXPECT_EQ(handedOver, true);
}

TEST(MediaServiceOnABus, readsAndCommandsRealPlayers) {
    testing_support::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon could not start";
    }
    testing_support::FakeMprisPlayer::Setup spotifySetup;
    spotifySetup.identity = "Spotify";
    spotifySetup.metadata = {{"xesam:title", sdbus::Variant(std::string("Song"))},
                             {"xesam:artist", sdbus::Variant(std::vector<std::string>{"Band"})},
                             {"mpris:length", sdbus::Variant(int64_t{215'500'000})}};
    spotifySetup.positionMicroseconds = 12'250'000;
    testing_support::FakeMprisPlayer spotifyPlayer(bus.address(), spotify, spotifySetup);
    testing_support::FakeMprisPlayer::Setup stuckSetup;
    stuckSetup.status = "Paused";
    stuckSetup.hangs = true;
    stuckSetup.metadata = {{"xesam:title", sdbus::Variant(std::string("Stuck"))}};
    testing_support::FakeMprisPlayer stuckPlayer(bus.address(), "org.mpris.MediaPlayer2.stuck", stuckSetup);

    auto players = platform::MprisMediaPlayers::connect(bus.address(), 300ms);
    ASSERT_TRUE(players);
    testing_support::SuiteBusesForTests buses;
    NotchMediaService service(**players, buses.telemetry, buses.commands);

    auto track = service.fetchNowPlaying();
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->positionReadAt);
    track->positionReadAt.reset();
    EXPECT_EQ(track, NotchMediaTrack("Song", "Band", "", "Spotify", true, 215.5, 12.25, std::nullopt, std::nullopt));
    EXPECT_TRUE(service.perform(NotchMediaAction::playPause, "Spotify"));
    EXPECT_EQ(spotifyPlayer.commands(), std::vector<std::string>{"PlayPause"});

    auto stuck =
        std::async(std::launch::async, [&] { return service.perform(NotchMediaAction::nextTrack, "Fake Player"); });
    ASSERT_EQ(stuck.wait_for(5s), std::future_status::ready) << "a stuck player held the command";
    EXPECT_FALSE(stuck.get());
}

} // namespace
