#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "support/LocalHttpServer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

using namespace std::chrono_literals;
using platform::CurlHttpTransport;
using platform::HttpRequest;
using platform::HttpResponse;
using testing_support::LocalHttpServer;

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
