#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::CurlHttpTransport;
using platform::HttpRequest;
using platform::HttpResponse;
using testing_support::LocalHttpServer;

namespace {

// A stand-in proxy on 127.0.0.1: keeps the first line of each request it is sent and answers
// 502, so nothing it is asked for is ever fetched.
class RecordingProxy {
public:
    RecordingProxy() {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(m_socket, 8);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RecordingProxy() {
        m_stopping = true;
        m_thread.join();
        ::close(m_socket);
    }
    RecordingProxy(const RecordingProxy&) = delete;
    RecordingProxy& operator=(const RecordingProxy&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::vector<std::string> requestLines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    void serve() {
        while (!m_stopping) {
            pollfd listening{m_socket, POLLIN, 0};
            if (::poll(&listening, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            std::string head;
            char buffer[1024];
            while (head.find("\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                head.append(buffer, static_cast<std::size_t>(got));
            }
            {
                std::lock_guard lock(m_mutex);
                m_lines.push_back(head.substr(0, head.find("\r\n")));
            }
            constexpr std::string_view refusal =
                "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            (void)::send(client, refusal.data(), refusal.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines; // Guarded by m_mutex.
    std::thread m_thread;
};

} // namespace

TEST(CurlHttpTransport, sendsMethodHeadersAndBodyAndReadsTheReply) {
    LocalHttpServer server;
    server.server().Put("/v1/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.status = 201;
        response.set_header("X-Seen-Auth", request.get_header_value("Authorization"));
        response.set_content(request.body, "application/json");
    });
    server.start();

    CurlHttpTransport transport;
    HttpRequest request{.method = "PUT", .url = server.url("/v1/echo")};
    request.headers = {{"Authorization", "Bearer abc"}, {"Content-Type", "application/json"}};
    request.body = R"({"app":"Notes"})";
    auto reply = transport.send(request);
    ASSERT_TRUE(reply) << reply.error().message;
    EXPECT_EQ(reply->status, 201);
    EXPECT_EQ(reply->body, R"({"app":"Notes"})");
    EXPECT_EQ(reply->header("x-seen-auth"), "Bearer abc");
    EXPECT_EQ(reply->header("Content-Type"), "application/json");
}

TEST(CurlHttpTransport, errorStatusIsAValueAndRedirectsAreNotFollowed) {
    LocalHttpServer server;
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("nope", "text/plain");
    });
    server.server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("http://example.invalid/elsewhere");
    });
    server.start();

    CurlHttpTransport transport;
    auto missing = transport.send({.url = server.url("/missing")});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, "nope");

    auto moved = transport.send({.url = server.url("/moved")});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->status, 302);
}

TEST(CurlHttpTransport, streamDeliversChunksAndStopsWhenTheConsumerStops) {
    LocalHttpServer server;
    std::atomic<bool> clientWentAway{false};
    server.server().Get("/stream", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/event-stream", [&](size_t, httplib::DataSink& sink) {
            for (int index = 0; index < 200; ++index) {
                const std::string line = "data: " + std::to_string(index) + "\n\n";
                if (!sink.write(line.data(), line.size())) {
                    clientWentAway = true;
                    return false;
                }
                std::this_thread::sleep_for(5ms);
            }
            sink.done();
            return true;
        });
    });
    server.start();

    CurlHttpTransport transport;
    int headStatus = 0;
    std::string received;
    auto result = transport.stream(
        {.url = server.url("/stream")}, [&](const HttpResponse& head) { headStatus = head.status; },
        [&](std::string_view chunk) {
            received.append(chunk);
            return received.find("data: 3\n") == std::string::npos;
        });
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(headStatus, 200);
    EXPECT_NE(received.find("data: 0\n"), std::string::npos);
    EXPECT_EQ(received.find("data: 150\n"), std::string::npos);
    server.stop();
    EXPECT_TRUE(clientWentAway);
}

TEST(CurlHttpTransport, transferFailuresAreErrors) {
    LocalHttpServer slow;
    slow.server().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(1500ms);
        response.set_content("late", "text/plain");
    });
    slow.server().Get("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(4096, 'x'), "text/plain");
    });
    slow.start();

    CurlHttpTransport transport(1024);
    struct Case {
        const char* name;
        HttpRequest request;
        std::string_view code;
    };
    const Case cases[] = {
        {"timeout", {.url = slow.url("/slow"), .timeout = 200ms}, platform::HttpErrorCode::timedOut},
        {"idle",
         {.url = slow.url("/slow"), .timeout = 200ms, .timeoutKind = platform::HttpTimeoutKind::idle},
         platform::HttpErrorCode::timedOut},
        {"cancelled",
         {.url = slow.url("/slow"), .isCancelled = [] { return true; }},
         platform::HttpErrorCode::cancelled},
        {"tooLarge", {.url = slow.url("/big")}, platform::HttpErrorCode::tooLarge},
        {"refused", {.url = "http://127.0.0.1:1/"}, platform::HttpErrorCode::cannotConnect},
        {"otherScheme", {.url = "file:///etc/passwd"}, platform::HttpErrorCode::invalidURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = transport.send(c.request);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, c.code) << result.error().message;
    }
}

// Credentials go in the clear to a loopback server, so no proxy the environment names may carry
// them; a remote https request still goes through the user's proxy.
TEST(CurlHttpTransport, loopbackRequestsNeverGoThroughAProxyAndRemoteOnesKeepTheUsers) {
    RecordingProxy proxy;
    LocalHttpServer server;
    server.server().Get("/v1/me", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("Authorization"), "text/plain");
    });
    server.start();
    testing_support::ScopedEnvironment environment;
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        environment.set(name, proxy.url());
    }
    environment.set("no_proxy", std::nullopt).set("NO_PROXY", std::nullopt);

    CurlHttpTransport transport;
    const auto port = std::to_string(server.port());
    for (const auto& url : {"http://127.0.0.1:" + port + "/v1/me", "http://localhost:" + port + "/v1/me"}) {
        SCOPED_TRACE(url);
        HttpRequest request{.url = url, .headers = {{"Authorization", "Bearer secret"}}};
        auto reply = transport.send(request);
        ASSERT_TRUE(reply) << reply.error().message;
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->body, "Bearer secret");
    }
    EXPECT_TRUE(proxy.requestLines().empty());

    auto remote = transport.send({.url = "https://example.invalid/v1/me", .timeout = 10s});
    EXPECT_FALSE(remote);
    EXPECT_EQ(proxy.requestLines(), (std::vector<std::string>{"CONNECT example.invalid:443 HTTP/1.1"}));
}
