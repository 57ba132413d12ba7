#include "Platform/Core/Audio/PulseAudioProcesses.hpp"

#include "support/MappedFiles.hpp"
#include "support/PrivatePulseServer.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::AudioStream;
using platform::PulseAudioProcesses;

std::optional<AudioStream> waitForStream(PulseAudioProcesses& audio, const std::string& name,
                                         const std::function<bool(const AudioStream&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto streams = audio.streams()) {
            for (const auto& stream : *streams) {
                if (stream.applicationName == name && wanted(stream)) {
                    return stream;
                }
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

class PulseAudioProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_server.started()) {
            GTEST_SKIP() << m_server.failureReason();
        }
    }
    testing_support::PrivatePulseServer m_server;
};

TEST_F(PulseAudioProcessesTest, listsAPlayingClientWithItsNameAndProcess) {
    auto player = m_server.playSilence("DovuTestPlayer");
    ASSERT_TRUE(player->started());
    PulseAudioProcesses audio(m_server.server());

    auto stream = waitForStream(audio, "DovuTestPlayer", [](const AudioStream&) { return true; });
    ASSERT_TRUE(stream) << "the player's stream never showed";
    EXPECT_EQ(stream->processId, player->pid());
    EXPECT_TRUE(stream->isPlaying);
    EXPECT_FALSE(stream->isMuted);
    EXPECT_DOUBLE_EQ(stream->volume, 1.0);
}

TEST_F(PulseAudioProcessesTest, mutesAndUnmutesOneStream) {
    auto player = m_server.playSilence("DovuTestPlayer");
    PulseAudioProcesses audio(m_server.server());
    auto stream = waitForStream(audio, "DovuTestPlayer", [](const AudioStream&) { return true; });
    ASSERT_TRUE(stream);

    ASSERT_TRUE(audio.setMuted(stream->index, true));
    EXPECT_TRUE(waitForStream(audio, "DovuTestPlayer", [](const AudioStream& s) { return s.isMuted; }));
    ASSERT_TRUE(audio.setMuted(stream->index, false));
    EXPECT_TRUE(waitForStream(audio, "DovuTestPlayer", [](const AudioStream& s) { return !s.isMuted; }));
}

TEST_F(PulseAudioProcessesTest, mutingAStreamThatIsGoneIsAnError) {
    PulseAudioProcesses audio(m_server.server());
    auto result = audio.setMuted(4711, true);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, "not-found");
}

bool hasStream(const platform::Result<std::vector<AudioStream>>& streams, const std::string& name) {
    return streams && std::any_of(streams->begin(), streams->end(),
                                  [&](const AudioStream& s) { return s.applicationName == name; });
}

// The kept connection learns of every change from the server's own notices: a stream that
// comes, one muted by another client and one that goes.
TEST_F(PulseAudioProcessesTest, oneConnectionSeesStreamsComeChangeAndGo) {
    PulseAudioProcesses audio(m_server.server());
    ASSERT_TRUE(audio.streams());
    auto player = m_server.playSilence("DovuTestPlayer");
    auto stream = waitForStream(audio, "DovuTestPlayer", [](const AudioStream&) { return true; });
    ASSERT_TRUE(stream) << "a new stream was never seen";

    m_server.control({"set-sink-input-mute", std::to_string(stream->index), "1"});
    EXPECT_TRUE(waitForStream(audio, "DovuTestPlayer", [](const AudioStream& s) { return s.isMuted; }))
        << "another client's mute was never seen";

    player->stop();
    EXPECT_TRUE(testing_support::waitUntil([&] { return !hasStream(audio.streams(), "DovuTestPlayer"); }, 10s))
        << "the ended stream stayed listed";

    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(audio.streams());
    }
    const auto clients = m_server.control({"list", "clients"});
    const std::string ours = "application.name = \"DovuNotch\"";
    int connections = 0;
    for (auto at = clients.find(ours); at != std::string::npos; at = clients.find(ours, at + 1)) {
        ++connections;
    }
    EXPECT_EQ(connections, 1) << clients;
}

TEST_F(PulseAudioProcessesTest, aServerThatEndsAndComesBackIsConnectedToAgain) {
    PulseAudioProcesses audio(m_server.server());
    ASSERT_TRUE(audio.streams());

    m_server.stop();
    auto gone = audio.streams();
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, "unavailable");

    m_server.start();
    ASSERT_TRUE(m_server.started());
    auto player = m_server.playSilence("DovuTestPlayer");
    EXPECT_TRUE(waitForStream(audio, "DovuTestPlayer", [](const AudioStream&) { return true; }))
        << "the restarted server was never listed";
    // A restart between two calls, unnoticed until the next one, costs no failed call.
    m_server.stop();
    m_server.start();
    EXPECT_TRUE(audio.streams());
}

TEST(PulseAudioProcesses, theSoundLibraryIsMappedOnlyOnceStreamsAreAskedFor) {
    if (testing_support::isMapped("/libdovunotch_sound.so")) {
        GTEST_SKIP() << "an earlier test in this process listed streams";
    }
    testing_support::TemporaryDirectory folder;
    PulseAudioProcesses audio("unix:" + (folder / "missing").string());
    EXPECT_FALSE(testing_support::isMapped("/libpulse.so"));

    auto streams = audio.streams();

    ASSERT_FALSE(streams);
    EXPECT_EQ(streams.error().code, "unavailable") << streams.error().message;
    EXPECT_TRUE(testing_support::isMapped("/libdovunotch_sound.so"));
    EXPECT_TRUE(testing_support::isMapped("/libpulse.so"));
}

TEST(PulseAudioProcesses, noServerIsUnavailable) {
    testing_support::TemporaryDirectory folder;
    PulseAudioProcesses audio("unix:" + (folder / "missing").string());
    auto streams = audio.streams();
    ASSERT_FALSE(streams);
    EXPECT_EQ(streams.error().code, "unavailable");
}

TEST(PulseAudioProcesses, aServerThatNeverAnswersTimesOut) {
    // A socket that takes connections into its backlog and never speaks.
    testing_support::TemporaryDirectory folder;
    const auto path = (folder / "silent").string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    auto outcome = std::async(std::launch::async, [&] {
        PulseAudioProcesses audio("unix:" + path, 300ms);
        return audio.streams();
    });
    ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready) << "the listing hung";
    auto streams = outcome.get();
    ASSERT_FALSE(streams);
    EXPECT_EQ(streams.error().code, "timeout");
    ::close(listener);
}

} // namespace
