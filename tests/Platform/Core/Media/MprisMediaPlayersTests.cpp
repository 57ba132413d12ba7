#include "Platform/Core/Media/MprisMediaPlayers.hpp"

#include "support/FakeMprisPlayer.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <limits>

namespace {

using namespace std::chrono_literals;
using platform::MediaPlayerCommand;
using platform::MprisMediaPlayers;
using platform::PlaybackStatus;
using testing_support::FakeMprisPlayer;

std::map<std::string, sdbus::Variant> metadata(const std::string& title, std::vector<std::string> artists,
                                               const std::string& album, sdbus::Variant length) {
    return {{"xesam:title", sdbus::Variant(title)},
            {"xesam:artist", sdbus::Variant(std::move(artists))},
            {"xesam:album", sdbus::Variant(album)},
            {"mpris:length", std::move(length)}};
}

class MprisPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_bus.started()) {
            GTEST_SKIP() << "dbus-daemon could not start";
        }
        auto players = MprisMediaPlayers::connect(m_bus.address(), 300ms);
        ASSERT_TRUE(players) << players.error().message;
        m_players = std::move(*players);
    }

    std::unique_ptr<FakeMprisPlayer> player(const std::string& name, FakeMprisPlayer::Setup setup = {}) {
        return std::make_unique<FakeMprisPlayer>(m_bus.address(), "org.mpris.MediaPlayer2." + name, std::move(setup));
    }

    testing_support::PrivateSessionBus m_bus;
    std::unique_ptr<MprisMediaPlayers> m_players;
};

// The names are kept from the bus's notices, so a change shows a moment after it happened.
TEST_F(MprisPlayers, followsPlayersComingAndGoing) {
    const auto namesBecome = [this](const std::vector<std::string>& expected) {
        return testing_support::waitUntil([&] { return m_players->playerNames() == expected; }, 5s);
    };
    EXPECT_TRUE(m_players->playerNames().empty());
    auto vlc = player("vlc");
    auto other = std::make_unique<FakeMprisPlayer>(m_bus.address(), "com.example.NotAPlayer", FakeMprisPlayer::Setup{});
    EXPECT_TRUE(namesBecome({"org.mpris.MediaPlayer2.vlc"}));
    auto spotify = player("spotify");
    EXPECT_TRUE(namesBecome({"org.mpris.MediaPlayer2.vlc", "org.mpris.MediaPlayer2.spotify"}));
    vlc.reset();
    EXPECT_TRUE(namesBecome({"org.mpris.MediaPlayer2.spotify"}));
    vlc = player("vlc");
    EXPECT_TRUE(namesBecome({"org.mpris.MediaPlayer2.spotify", "org.mpris.MediaPlayer2.vlc"}));
}

TEST_F(MprisPlayers, playersOnTheBusBeforeTheConnectionAreListed) {
    auto vlc = player("vlc");
    auto players = MprisMediaPlayers::connect(m_bus.address(), 300ms);
    ASSERT_TRUE(players) << players.error().message;
    EXPECT_EQ(players.value()->playerNames(), std::vector<std::string>{"org.mpris.MediaPlayer2.vlc"});
}

// A player's identity is asked once while it stays; one that comes anew under the same name
// tells its own.
TEST_F(MprisPlayers, anIdentityHoldsWhileItsPlayerStays) {
    FakeMprisPlayer::Setup setup;
    setup.identity = "First";
    setup.metadata = metadata("Title", {}, "", sdbus::Variant(int64_t{0}));
    auto first = player("odd", setup);
    auto state = m_players->state("org.mpris.MediaPlayer2.odd");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->identity, "First");

    first.reset();
    setup.identity = "Second";
    auto second = player("odd", setup);
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            const auto read = m_players->state("org.mpris.MediaPlayer2.odd");
            return read && read->identity == "Second";
        },
        5s));
}

TEST_F(MprisPlayers, readsTheNowPlayingState) {
    FakeMprisPlayer::Setup setup;
    setup.identity = "Spotify";
    setup.status = "Paused";
    setup.metadata = metadata("Song", {"First", "Second"}, "Album", sdbus::Variant(int64_t{215'500'000}));
    setup.positionMicroseconds = 12'250'000;
    setup.volume = 0.25;
    auto spotify = player("spotify", setup);

    auto state = m_players->state("org.mpris.MediaPlayer2.spotify");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->identity, "Spotify");
    EXPECT_EQ(state->status, PlaybackStatus::paused);
    EXPECT_EQ(state->title, "Song");
    EXPECT_EQ(state->artist, "First, Second");
    EXPECT_EQ(state->album, "Album");
    EXPECT_DOUBLE_EQ(state->durationSeconds, 215.5);
    EXPECT_DOUBLE_EQ(state->positionSeconds, 12.25);
    EXPECT_EQ(state->volume, 0.25);
}

TEST_F(MprisPlayers, cleansNumbersAtTheEdge) {
    struct Case {
        const char* name;
        sdbus::Variant length;
        int64_t position;
        double volume;
        double expectedDuration;
        double expectedPosition;
        double expectedVolume;
    };
    const Case cases[] = {
        {"negativeTimes", sdbus::Variant(int64_t{-3'000'000}), -5, 0.5, 0, 0, 0.5},
        {"notANumberLength", sdbus::Variant(std::nan("")), 1'000'000, 1.7, 0, 1, 1},
        {"infiniteLength", sdbus::Variant(std::numeric_limits<double>::infinity()), 0, -0.2, 0, 0, 0},
        {"unsignedLength", sdbus::Variant(uint64_t{2'000'000}), 0, std::nan(""), 2, 0, 0},
        {"textLength", sdbus::Variant(std::string("long")), 0, 0.3, 0, 0, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMprisPlayer::Setup setup;
        setup.metadata = metadata("Title", {}, "", c.length);
        setup.positionMicroseconds = c.position;
        setup.volume = c.volume;
        auto fake = player("odd", setup);
        auto state = m_players->state("org.mpris.MediaPlayer2.odd");
        ASSERT_TRUE(state);
        EXPECT_EQ(state->durationSeconds, c.expectedDuration);
        EXPECT_EQ(state->positionSeconds, c.expectedPosition);
        EXPECT_EQ(state->volume, c.expectedVolume);
        EXPECT_EQ(state->identity, "Fake Player");
    }
}

TEST_F(MprisPlayers, sendsTransportCommandsAndVolume) {
    auto vlc = player("vlc");
    EXPECT_TRUE(m_players->send("org.mpris.MediaPlayer2.vlc", MediaPlayerCommand::playPause));
    EXPECT_TRUE(m_players->send("org.mpris.MediaPlayer2.vlc", MediaPlayerCommand::nextTrack));
    EXPECT_TRUE(m_players->send("org.mpris.MediaPlayer2.vlc", MediaPlayerCommand::previousTrack));
    EXPECT_EQ(vlc->commands(), (std::vector<std::string>{"PlayPause", "Next", "Previous"}));

    EXPECT_TRUE(m_players->setVolume("org.mpris.MediaPlayer2.vlc", 0.8));
    EXPECT_DOUBLE_EQ(vlc->volume(), 0.8);
    EXPECT_TRUE(m_players->setVolume("org.mpris.MediaPlayer2.vlc", 3));
    EXPECT_DOUBLE_EQ(vlc->volume(), 1.0);
}

TEST_F(MprisPlayers, anAbsentPlayerOrAnotherNameIsRefused) {
    EXPECT_FALSE(m_players->state("org.mpris.MediaPlayer2.gone"));
    EXPECT_FALSE(m_players->send("org.mpris.MediaPlayer2.gone", MediaPlayerCommand::playPause));
    EXPECT_FALSE(m_players->send("org.freedesktop.DBus", MediaPlayerCommand::playPause));
    EXPECT_FALSE(m_players->state("org.mpris.MediaPlayer2."));
}

TEST_F(MprisPlayers, aPlayerThatDoesNotAnswerTimesOut) {
    FakeMprisPlayer::Setup setup;
    setup.hangs = true;
    setup.stateDelay = 1500ms;
    auto stuck = player("stuck", setup);
    auto outcome = std::async(std::launch::async, [&] {
        const bool sent = m_players->send("org.mpris.MediaPlayer2.stuck", MediaPlayerCommand::nextTrack);
        const bool read = m_players->state("org.mpris.MediaPlayer2.stuck").has_value();
        return std::make_pair(sent, read);
    });
    ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready) << "a call hung";
    EXPECT_EQ(outcome.get(), std::make_pair(false, false));
}

TEST(MprisPlayersConnection, aBusThatIsNotThereIsUnavailable) {
    auto players = MprisMediaPlayers::connect("unix:path=/nonexistent/bus", 300ms);
    ASSERT_FALSE(players);
    EXPECT_EQ(players.error().code, "unavailable");
}

// Without $DBUS_SESSION_BUS_ADDRESS the session bus is the socket "bus" in $XDG_RUNTIME_DIR; with
// neither there is none, and none is started for the app (GIO alone would start one through the
// X display).
TEST(MprisPlayersConnection, withoutAnAddressTheSessionBusIsTheRuntimeFoldersSocketOrNone) {
    testing_support::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon cannot run here";
    }
    const std::filesystem::path socket = bus.address().substr(std::string("unix:path=").size());
    testing_support::TemporaryDirectory withoutBus;
    testing_support::ScopedEnvironment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);

    environment.set("XDG_RUNTIME_DIR", socket.parent_path().string());
    auto found = MprisMediaPlayers::connect(300ms);
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_TRUE(found.value()->playerNames().empty());

    environment.set("XDG_RUNTIME_DIR", withoutBus.path().string());
    auto none = MprisMediaPlayers::connect(300ms);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code, "unavailable");
}

} // namespace
