#include "Platform/Core/Bus/GioDistributedNotificationCenter.hpp"
#include "Platform/Core/Identity/Uuid.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::DistributedNotificationCenter;
using platform::GioDistributedNotificationCenter;

namespace {

// Names seen by one observer, with a bounded wait for the next.
class Received {
public:
    DistributedNotificationCenter::Observer observer() {
        return [this](const std::string& name) {
            std::lock_guard lock(m_mutex);
            m_names.push_back(name);
            m_threads.push_back(std::this_thread::get_id());
            m_changed.notify_all();
        };
    }
    bool waitForCount(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_names.size() >= count; });
    }
    std::vector<std::string> names() {
        std::lock_guard lock(m_mutex);
        return m_names;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_names;
    std::vector<std::thread::id> m_threads;
};

// Every test binary shares the one session bus of the run: names carry a suffix of their own so
// that other tests' notifications do not count here.
std::string uniqueName(const std::string& name) {
    return name + ".test-" + platform::Uuid::random().string();
}

bool hasSessionBus() {
    return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
}

std::unique_ptr<GioDistributedNotificationCenter> connect() {
    auto center = GioDistributedNotificationCenter::connectToSessionBus();
    EXPECT_TRUE(center) << center.error().message;
    return center ? std::move(center.value()) : nullptr;
}

// Posts `name` the way a one-shot sender does: dbus-send connects, emits and leaves at once.
// With a user, it runs as that user. The exit status of dbus-send.
int postWithDbusSend(const std::string& address, const std::string& name, std::optional<uid_t> user = std::nullopt) {
    std::vector<std::string> command{"dbus-send",
                                     "--bus=" + address,
                                     "--type=signal",
                                     "/com/ruvazevu/suite",
                                     "com.ruvazevu.suite.DistributedNotifications.Posted",
                                     "string:" + name};
    if (user) {
        const auto id = std::to_string(*user);
        command.insert(command.begin(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
    }
    std::vector<char*> arguments;
    for (auto& argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(GioDistributedNotificationCenter, everyOneShotPostOfTheSameUserReachesTheSessionBusObserver) {
    testing_support::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon cannot run here";
    }
    testing_support::ScopedEnvironment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
    auto center = connect();
    ASSERT_TRUE(center);
    Received received;
    const std::string name = "com.ruvazevu.suite.command.orvonotch";
    center->addObserver(name, received.observer());

    constexpr std::size_t posts = 100;
    for (std::size_t post = 0; post < posts; ++post) {
        ASSERT_EQ(postWithDbusSend(bus.address(), name), 0);
    }
    EXPECT_TRUE(received.waitForCount(posts, std::chrono::seconds(20))) << received.names().size() << " of " << posts;
}

TEST(GioDistributedNotificationCenter, onABusThatAdmitsEveryoneAnotherUsersPostIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "posting as another user needs root to change user";
    }
    testing_support::PrivateSessionBus bus(testing_support::BusAudience::everyone);
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon cannot run here";
    }
    auto receiver = GioDistributedNotificationCenter::connect(bus.address(), platform::BusUsers::anyone);
    auto sender = GioDistributedNotificationCenter::connect(bus.address(), platform::BusUsers::anyone);
    ASSERT_TRUE(receiver && sender);
    Received received;
    const std::string name = "com.ruvazevu.suite.command.orvonotch";
    (*receiver)->addObserver(name, received.observer());

    constexpr uid_t nobody = 65534;
    for (int post = 0; post < 5; ++post) {
        ASSERT_EQ(postWithDbusSend(bus.address(), name + ".other", nobody), 0) << "the bus let the user in";
    }
    (*receiver)->addObserver(name + ".other", received.observer());
    for (int post = 0; post < 5; ++post) {
        ASSERT_EQ(postWithDbusSend(bus.address(), name + ".other", nobody), 0);
    }
    // A sender of this user that stays connected is asked about and heard; by the time its post
    // arrives, every earlier one has been judged.
    (*sender)->post(name);
    ASSERT_TRUE(received.waitForCount(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(received.names(), std::vector<std::string>{name});
}

// On a bus that admits everyone each sender is asked about; a one-shot sender that has left by
// then cannot be told, and its post is refused with a line in the center's log: every post is
// either heard or told about.
TEST(GioDistributedNotificationCenter, aPostWhoseSenderLeftBeforeItsCheckIsRefusedWithALogLine) {
    testing_support::PrivateSessionBus bus(testing_support::BusAudience::everyone);
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon cannot run here";
    }
    std::mutex linesMutex;
    std::vector<std::string> lines;
    auto receiver =
        GioDistributedNotificationCenter::connect(bus.address(), platform::BusUsers::anyone, [&](const auto& line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
    auto sender = GioDistributedNotificationCenter::connect(bus.address(), platform::BusUsers::anyone);
    ASSERT_TRUE(receiver && sender);
    Received posted;
    Received marker;
    const std::string name = "com.ruvazevu.suite.command.orvonotch";
    (*receiver)->addObserver(name, posted.observer());
    (*receiver)->addObserver(name + ".marker", marker.observer());

    constexpr std::size_t posts = 20;
    for (std::size_t post = 0; post < posts; ++post) {
        ASSERT_EQ(postWithDbusSend(bus.address(), name), 0);
    }
    // A sender that stays is heard; by the time its post arrives, every earlier one was judged.
    (*sender)->post(name + ".marker");
    ASSERT_TRUE(marker.waitForCount(1));
    std::lock_guard lock(linesMutex);
    const auto refused = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("distributed notifications: refused a signal from :") &&
               line.ends_with(", whose user cannot be told (it may have left already)");
    });
    EXPECT_EQ(posted.names().size() + static_cast<std::size_t>(refused), posts);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(refused));
}

TEST(GioDistributedNotificationCenter, deliversByNameBetweenTwoConnectionsOffThePostingThread) {
    if (!hasSessionBus()) {
        GTEST_SKIP() << "no session bus (scripts/test.sh runs the suite under dbus-run-session)";
    }
    auto sender = connect();
    auto receiver = connect();
    ASSERT_TRUE(sender && receiver);
    Received telemetry;
    Received command;
    Received senderOwn;
    const auto telemetryName = uniqueName("com.ruvazevu.suite.telemetryUpdated");
    const auto commandName = uniqueName("com.ruvazevu.suite.command.orvonotch");
    receiver->addObserver(telemetryName, telemetry.observer());
    receiver->addObserver(commandName, command.observer());
    sender->addObserver(telemetryName, senderOwn.observer());

    sender->post(telemetryName);
    sender->post(telemetryName + ".more");
    sender->post(commandName);

    ASSERT_TRUE(telemetry.waitForCount(1));
    ASSERT_TRUE(command.waitForCount(1));
    ASSERT_TRUE(senderOwn.waitForCount(1)); // the posting process hears its own notification too
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(telemetry.names(), std::vector<std::string>{telemetryName});
    EXPECT_EQ(command.names(), std::vector<std::string>{commandName});
    EXPECT_NE(telemetry.threads().front(), std::this_thread::get_id());
}

TEST(GioDistributedNotificationCenter, removedObserverHearsNothingMore) {
    if (!hasSessionBus()) {
        GTEST_SKIP() << "no session bus";
    }
    auto center = connect();
    ASSERT_TRUE(center);
    Received kept;
    Received removed;
    const auto name = uniqueName("com.ruvazevu.suite.datachanged.orvoram");
    center->addObserver(name, kept.observer());
    {
        auto subscription = center->observe(name, removed.observer());
        center->post(name);
        ASSERT_TRUE(removed.waitForCount(1));
        ASSERT_TRUE(kept.waitForCount(1));
    }
    center->post(name);
    ASSERT_TRUE(kept.waitForCount(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(removed.names().size(), 1u);
    center->removeObserver(987654);
}

// The daemon may stop under a running center (a session ending, the daemon restarted): the
// center stops hearing, and the program goes on and can still let it go.
TEST(GioDistributedNotificationCenter, aBusThatStopsLeavesTheProgramRunning) {
    testing_support::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "no dbus-daemon";
    }
    auto center = GioDistributedNotificationCenter::connect(bus.address());
    ASSERT_TRUE(center);
    bus.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    center.value()->post("com.ruvazevu.suite.afterTheBus");
    center.value().reset();
}

TEST(GioDistributedNotificationCenter, unreachableBusGivesTheQuietNullCenter) {
    auto failed = GioDistributedNotificationCenter::connect("unix:path=/nonexistent/dovu-test-bus");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, "busUnavailable");

    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string previous = saved ? saved : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dovu-test-bus", 1);
    auto center = platform::openDistributedNotificationCenter();
    if (saved) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ASSERT_TRUE(center);
    EXPECT_FALSE(center->isConnected());
    Received nothing;
    center->addObserver("n", nothing.observer());
    center->post("n");
    EXPECT_FALSE(nothing.waitForCount(1, std::chrono::milliseconds(50)));
}
