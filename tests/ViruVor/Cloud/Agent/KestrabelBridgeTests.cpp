#include "ViruVor/Cloud/Agent/KestrabelBridge.hpp"

#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "Platform/Core/Network/LoopbackListenerOwner.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dovu;
using nlohmann::json;
using testing_support::LocalHttpServer;

namespace {

const std::string kToken = "0123456789abcdef-token";

void writeToken(const std::filesystem::path& folder, const std::string& text, mode_t mode = 0600) {
    std::filesystem::create_directories(folder);
    const auto path = folder / "token";
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

struct Seen {
    std::string path;
    std::string method;
    std::string authorization;
    std::string body;
};

struct BridgeFixture {
    testing_support::TemporaryDirectory folder;
    LocalHttpServer server;
    std::mutex mutex;
    std::vector<Seen> seen; // Guarded by mutex.

    BridgeFixture() { writeToken(folder / "base", kToken); }

    void handle(const std::string& path, std::function<void(const httplib::Request&, httplib::Response&)> reply) {
        const auto recording = [this, reply](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex);
                seen.push_back({request.path, request.method, request.get_header_value("Authorization"), request.body});
            }
            reply(request, response);
        };
        server.server().Get(path, recording);
        server.server().Post(path, recording);
        server.server().Put(path, recording);
    }
    std::vector<Seen> requests() {
        std::lock_guard lock(mutex);
        return seen;
    }
    std::unique_ptr<KestrabelBridge> bridge() {
        server.start();
        return std::make_unique<KestrabelBridge>(server.port(), folder / "base",
                                                 std::make_shared<platform::CurlHttpTransport>());
    }
};

void replyJSON(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, "application/json");
}

} // namespace

TEST(KestrabelBridge, tokenFiles) {
    testing_support::TemporaryDirectory folder;
    const KestrabelBridge custom(47891, folder / "base", std::make_shared<platform::CurlHttpTransport>());
    EXPECT_EQ(custom.tokenFileURL(), folder / "base" / "token");
    EXPECT_EQ(custom.readToken(), std::nullopt);
    const auto refused = custom.call("api/health", "GET", std::nullopt, 1);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, 401);
    EXPECT_EQ(refused.error().description, "Kestrabel API token not found (~/.kestrabel/token).");

    writeToken(folder / "base", std::string(15, 't') + "\n");
    EXPECT_EQ(custom.readToken(), std::nullopt);
    writeToken(folder / "base", "  " + kToken + "\n");
    EXPECT_EQ(custom.readToken(), kToken);
    // A token others can read or change is not used, and the call says why and how to mend it.
    const auto file = (folder / "base" / "token").string();
    for (const mode_t mode : {0644, 0640, 0602}) {
        SCOPED_TRACE(mode);
        writeToken(folder / "base", kToken, mode);
        EXPECT_EQ(custom.readToken(), std::nullopt);
        const auto exposed = custom.call("api/health", "GET", std::nullopt, 1);
        ASSERT_FALSE(exposed);
        EXPECT_EQ(exposed.error().code, 401);
        EXPECT_EQ(exposed.error().description,
                  "Kestrabel API token file " + file +
                      " can be read or changed by other users, so it is not used; make it private with: chmod 600 " +
                      file);
    }
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(custom.readToken(), kToken);

    // The default folders: ~/.kestrabel, then the legacy ~/.ruzezuvivor.
    const auto home = folder / "home";
    const char* previousHome = std::getenv("HOME");
    const std::string savedHome = previousHome != nullptr ? previousHome : "";
    ::setenv("HOME", home.c_str(), 1);
    writeToken(home / ".kestrabel", "short\n");
    writeToken(home / ".ruzezuvivor", kToken);
    const KestrabelBridge defaults(47891, std::nullopt, std::make_shared<platform::CurlHttpTransport>());
    EXPECT_EQ(defaults.baseDirectoryURL(), home / ".kestrabel");
    EXPECT_EQ(defaults.readToken(), kToken);
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(KestrabelBridge, callsAndErrors) {
    BridgeFixture f;
    f.handle("/api/echo", [](const httplib::Request& request, httplib::Response& response) {
        replyJSON(response, 200, request.body.empty() ? "not json" : request.body);
    });
    f.handle("/api/conflict", [](const httplib::Request&, httplib::Response& response) {
        replyJSON(response, 409, R"({"error":"agent busy"})");
    });
    f.handle("/api/broken",
             [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 500, "oops"); });
    const auto bridge = f.bridge();

    const auto echoed = bridge->call("api/echo", "POST", json{{"a", 1}}, 5);
    ASSERT_TRUE(echoed);
    EXPECT_EQ(*echoed, (json{{"a", 1}}));
    const auto get = bridge->call("/api/echo", "GET", json{{"a", 1}}, 5);
    ASSERT_TRUE(get);
    EXPECT_EQ(*get, json::object()) << "a GET sends no body, and a reply that is not JSON is empty";
    const auto lower = bridge->call("/api/echo", "PUT", json{{"b", 2}}, 5);
    ASSERT_TRUE(lower);
    EXPECT_EQ(*lower, (json{{"b", 2}}));

    const auto conflict = bridge->call("/api/conflict", "POST", std::nullopt, 5);
    ASSERT_FALSE(conflict);
    EXPECT_EQ(conflict.error().code, 409);
    EXPECT_EQ(conflict.error().description, "agent busy");
    const auto broken = bridge->call("/api/broken", "POST", std::nullopt, 5);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().code, 500);
    EXPECT_EQ(broken.error().description, "HTTP 500");

    const auto requests = f.requests();
    ASSERT_EQ(requests.size(), 5U);
    EXPECT_EQ(requests[0].path, "/api/echo");
    EXPECT_EQ(requests[0].authorization, "Bearer " + kToken);
}

TEST(KestrabelBridge, health) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool running;
        std::optional<std::string> version;
    };
    const std::vector<Case> cases = {
        {"running", 200, R"({"ok":true,"version":"2.3"})", true, "2.3"},
        {"noVersion", 200, R"({"ok":true,"version":7})", true, std::nullopt},
        {"okFalse", 200, R"({"ok":false})", false, std::nullopt},
        {"okText", 200, R"({"ok":"true"})", false, std::nullopt},
        {"okMissing", 200, "{}", false, std::nullopt},
        {"unavailable", 503, R"({"ok":true})", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeFixture f;
        f.handle("/api/health",
                 [&](const httplib::Request&, httplib::Response& response) { replyJSON(response, c.status, c.body); });
        const auto health = f.bridge()->checkHealth();
        EXPECT_EQ(health.running, c.running);
        EXPECT_EQ(health.version, c.version);
    }
}

TEST(KestrabelBridge, webLookups) {
    {
        BridgeFixture f;
        f.handle("/api/agent/open", [](const httplib::Request&, httplib::Response& response) {
            replyJSON(response, 200, R"({"snapshot":{"compactText":"PAGE: Example"}})");
        });
        f.handle("/api/agent/release",
                 [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 200, "{}"); });
        auto bridge = f.bridge();
        const auto text = bridge->ephemeralWebLookup("https://example.test", "agent-1");
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, "PAGE: Example");
        bridge->waitForReleases();
        const auto requests = f.requests();
        ASSERT_EQ(requests.size(), 2U);
        EXPECT_EQ(json::parse(requests[0].body), (json{{"agentId", "agent-1"},
                                                       {"url", "https://example.test"},
                                                       {"ephemeral", true},
                                                       {"snapshot", true},
                                                       {"tokenMode", "max"},
                                                       {"focus", false},
                                                       {"aiClient", "zozirovo"}}));
        EXPECT_EQ(requests[1].path, "/api/agent/release");
        EXPECT_EQ(json::parse(requests[1].body), (json{{"agentId", "agent-1"}, {"deleteProfile", true}}));
    }
    {
        BridgeFixture f;
        f.handle("/api/agent/open",
                 [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 200, "{}"); });
        f.handle("/api/agent/snapshot", [](const httplib::Request&, httplib::Response& response) {
            replyJSON(response, 200, R"({"compactText":"","text":7})");
        });
        f.handle("/api/agent/release",
                 [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 500, "{}"); });
        auto bridge = f.bridge();
        const auto text = bridge->ephemeralWebLookup("https://a.test", "agent-2");
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, "Loaded https://a.test via Kestrabel.");
        bridge->waitForReleases();
        EXPECT_EQ(f.requests().size(), 3U);
    }
    {
        BridgeFixture f;
        f.handle("/api/agent/open", [](const httplib::Request&, httplib::Response& response) {
            replyJSON(response, 409, R"({"error":"busy"})");
        });
        auto bridge = f.bridge();
        const auto failed = bridge->ephemeralWebLookup("https://a.test", "agent-3");
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().code, 409);
        bridge->waitForReleases();
        EXPECT_EQ(f.requests().size(), 1U) << "a failed open sends no release";
    }
}

TEST(KestrabelBridge, openExternalLink) {
    {
        BridgeFixture f;
        f.handle("/api/health",
                 [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 503, "{}"); });
        EXPECT_FALSE(f.bridge()->openExternalLink("https://a.test", "agent", true));
        EXPECT_EQ(f.requests().size(), 1U);
    }
    BridgeFixture f;
    f.handle("/api/health",
             [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 200, R"({"ok":true})"); });
    f.handle("/api/agent/open",
             [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 200, "{}"); });
    f.handle("/api/agent/release",
             [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 500, "{}"); });
    EXPECT_TRUE(f.bridge()->openExternalLink("https://a.test", "agent", true));
    const auto requests = f.requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(json::parse(requests[1].body),
              (json{{"agentId", "agent"}, {"url", "https://a.test"}, {"focus", true}, {"aiClient", "zozirovo"}}));
    EXPECT_EQ(json::parse(requests[2].body), (json{{"agentId", "agent"}}));
}

TEST(KestrabelBridge, tokenGoesOnlyToOwnListener) {
    BridgeFixture f;
    f.handle("/api/echo", [](const httplib::Request&, httplib::Response& response) { replyJSON(response, 200, "{}"); });
    f.server.start();
    EXPECT_TRUE(platform::LoopbackListenerOwner::isOwnedBy(f.server.port(), ::geteuid()));
    EXPECT_FALSE(platform::LoopbackListenerOwner::isOwnedBy(f.server.port(), ::geteuid() + 1));

    if (::geteuid() != 0) {
        GTEST_SKIP() << "a listener of another user needs root to make";
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Another user's server on a loopback port.
        ::close(ready[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(1);
        }
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 4) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::_exit(1);
        }
        const int port = ntohs(address.sin_port);
        (void)::write(ready[1], &port, sizeof port);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    int foreignPort = 0;
    ASSERT_EQ(::read(ready[0], &foreignPort, sizeof foreignPort), static_cast<ssize_t>(sizeof foreignPort));
    ::close(ready[0]);

    const KestrabelBridge bridge(foreignPort, f.folder / "base", std::make_shared<platform::CurlHttpTransport>());
    const auto refused = bridge.call("/api/agent/snapshot", "POST", json::object(), 2);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, 403);
}
