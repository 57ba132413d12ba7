#include "Platform/Core/Secrets/InMemorySecretStore.hpp"
#include "Platform/Core/Secrets/LibsecretSecretStore.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

using platform::InMemorySecretStore;
using platform::LibsecretSecretStore;
using platform::SecretKey;
using platform::SecretStore;
using testing_support::ChildProcess;
using testing_support::TemporaryDirectory;

namespace {

bool programExists(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        if (::access((folders.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// A bus and a keyring daemon of the test's own, never the user's session. libsecret keeps its
// bus connection for the life of the process, so one instance serves the whole process.
class PrivateSecretService {
public:
    static PrivateSecretService* shared() {
        static std::unique_ptr<PrivateSecretService> service = start();
        return service && service->m_ready ? service.get() : nullptr;
    }

private:
    static std::unique_ptr<PrivateSecretService> start() {
        if (!programExists("dbus-daemon") || !programExists("gnome-keyring-daemon")) {
            return nullptr;
        }
        auto service = std::unique_ptr<PrivateSecretService>(new PrivateSecretService);
        service->launch();
        return service;
    }

    void launch() {
        const auto socket = m_folder / "bus";
        // No service folders: nothing on this bus is started on demand, so only our daemon
        // ever owns the secret service's name.
        std::ofstream(m_folder / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:path="
            << socket.string()
            << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
               "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        m_bus = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--nofork", "--config-file=" + (m_folder / "bus.conf").string()},
            std::map<std::string, std::string>{}, (m_folder / "bus.log").string());
        if (!waitFor([&] { return std::filesystem::exists(socket); })) {
            return;
        }
        const std::string address = "unix:path=" + socket.string();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        for (const char* folder : {"data", "runtime", "home"}) {
            std::filesystem::create_directories(m_folder / folder);
        }
        std::filesystem::permissions(m_folder / "runtime", std::filesystem::perms::owner_all);
        m_keyring = std::make_unique<ChildProcess>(
            std::vector<std::string>{"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
            std::map<std::string, std::string>{{"DBUS_SESSION_BUS_ADDRESS", address},
                                               {"XDG_DATA_HOME", (m_folder / "data").string()},
                                               {"XDG_RUNTIME_DIR", (m_folder / "runtime").string()},
                                               {"HOME", (m_folder / "home").string()}},
            (m_folder / "keyring.log").string(), "dovu-test-keyring");
        LibsecretSecretStore probe;
        m_ready = waitFor([&] { return probe.contains(SecretKey{"probe", "probe"}).hasValue(); });
    }

    static bool waitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    TemporaryDirectory m_directory;
    std::filesystem::path m_folder = m_directory.path();
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<ChildProcess> m_keyring;
    bool m_ready = false;
};

struct Backend {
    std::string name;
    std::function<std::unique_ptr<SecretStore>()> make;
};

class SecretStoreContract : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam().name == "libsecret" && !PrivateSecretService::shared()) {
            GTEST_SKIP() << "no secret service could be started for the test";
        }
        m_store = GetParam().make();
    }

    SecretStore& store() { return *m_store; }
    // Each test uses its own service name, so items of one case never meet another's.
    SecretKey key(const std::string& account = "ana") const {
        return SecretKey{std::string("dovu-test.") + testing::UnitTest::GetInstance()->current_test_info()->name(),
                         account};
    }

private:
    std::unique_ptr<SecretStore> m_store;
};

TEST_P(SecretStoreContract, storingTwiceKeepsOneItemWithTheSecondSecret) {
    ASSERT_TRUE(store().store(key(), "first"));
    ASSERT_TRUE(store().store(key(), "second"));
    EXPECT_EQ(store().lookup(key()).value(), std::optional<std::string>("second"));
    ASSERT_TRUE(store().remove(key()));
    EXPECT_EQ(store().lookup(key()).value(), std::nullopt) << "a second item was left behind";
}

TEST_P(SecretStoreContract, aMissingItemIsNotAnError) {
    EXPECT_EQ(store().lookup(key()).value(), std::nullopt);
    EXPECT_FALSE(store().contains(key()).value());
    EXPECT_TRUE(store().remove(key()));
}

TEST_P(SecretStoreContract, itemsAreNamedByServiceAndAccount) {
    ASSERT_TRUE(store().store(key("ana"), "ana's"));
    ASSERT_TRUE(store().store(key("ben"), "ben's"));
    EXPECT_TRUE(store().contains(key("ana")).value());
    ASSERT_TRUE(store().remove(key("ana")));
    EXPECT_FALSE(store().contains(key("ana")).value());
    EXPECT_EQ(store().lookup(key("ben")).value(), std::optional<std::string>("ben's"));
    ASSERT_TRUE(store().remove(key("ben")));
}

TEST_P(SecretStoreContract, bytesRoundTripUnchanged) {
    using namespace std::string_literals;
    const std::string withZero = "şifre-密码-🔑 with\nline and \0 byte"s;
    ASSERT_NE(withZero.find('\0'), std::string::npos);
    ASSERT_TRUE(store().store(key(), withZero));
    EXPECT_EQ(store().lookup(key()).value(), std::optional<std::string>(withZero));
    ASSERT_TRUE(store().remove(key()));
}

INSTANTIATE_TEST_SUITE_P(Backends, SecretStoreContract,
                         testing::Values(Backend{"inMemory", [] { return std::make_unique<InMemorySecretStore>(); }},
                                         Backend{"libsecret", [] { return std::make_unique<LibsecretSecretStore>(); }}),
                         [](const testing::TestParamInfo<Backend>& info) { return info.param.name; });

// Locking leaves the keyring locked for the rest of the process, so this runs in a child
// process of its own; std::exit runs the destructors that stop the child's daemons.
void lockKeyringAndAskForItem() {
    ::alarm(20);
    if (!PrivateSecretService::shared()) {
        std::exit(2);
    }
    LibsecretSecretStore store;
    const SecretKey key{"dovu-test.locked", "ana"};
    if (!store.store(key, "secret")) {
        std::exit(3);
    }
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    GList* objects = g_list_append(nullptr, collection);
    if (!collection || secret_service_lock_sync(service, objects, nullptr, nullptr, &error) < 1) {
        std::exit(4);
    }
    g_list_free(objects);
    const auto found = store.contains(key);
    std::exit(found.hasValue() && found.value() ? 0 : 5);
}

TEST(LibsecretSecretStore, aLockedItemIsFoundWithoutUnlocking) {
    if (!PrivateSecretService::shared()) {
        GTEST_SKIP() << "no secret service could be started for the test";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A prompt would wait for a person; the child must answer well before the deadline.
    EXPECT_EXIT(lockKeyringAndAskForItem(), testing::ExitedWithCode(0), "");
}

} // namespace
