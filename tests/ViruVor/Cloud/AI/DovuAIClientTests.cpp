#include "ViruVor/Cloud/AI/DovuAIClient.hpp"

#include "../CreditsAccount/CreditsTestSupport.hpp"
#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "fakes/FakeHttpTransport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

using namespace dovu;
using credits_testing::ManagerFixture;
using nlohmann::json;
using testing_support::LocalHttpServer;
using Kind = DovuAIClientError::Kind;

namespace {

// Sends `pieces` as separate chunks, a moment apart, so the client sees them split there.
void streamPieces(httplib::Response& response, std::vector<std::string> pieces, std::atomic<bool>* clientLeft = nullptr,
                  const char* type = "text/event-stream") {
    response.set_chunked_content_provider(type, [pieces, clientLeft](size_t, httplib::DataSink& sink) {
        for (const auto& piece : pieces) {
            if (!sink.write(piece.data(), piece.size())) {
                if (clientLeft != nullptr) {
                    *clientLeft = true;
                }
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        sink.done();
        return true;
    });
}

std::string deltaLine(int index) {
    return "data: {\"choices\":[{\"delta\":{\"content\":\"" + std::to_string(index) + "\"}}]}\n\n";
}

// A server that talks or falls silent on cue: each response writes `count` pieces `gap` apart
// and then, when `silentAfter` is set, says nothing more until the test lets it go.
struct PacedReply {
    std::string contentType = "text/event-stream";
    std::function<std::string(int index)> piece;
    int count = 0;
    std::chrono::milliseconds gap{0};
    bool silentAfter = false;
};

class Pacer {
public:
    ~Pacer() { release(); }
    void serve(httplib::Response& response, PacedReply reply) {
        response.set_chunked_content_provider(reply.contentType, [this, reply](size_t, httplib::DataSink& sink) {
            for (int index = 0; index < reply.count; ++index) {
                if (index > 0 && waitFor(reply.gap)) {
                    return false;
                }
                const auto piece = reply.piece(index);
                if (!sink.write(piece.data(), piece.size())) {
                    return false;
                }
            }
            if (reply.silentAfter) {
                waitFor(std::chrono::minutes(1));
                return false;
            }
            sink.done();
            return true;
        });
    }
    // Ends every silence, so the server can stop.
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }

private:
    // True when released before `duration` has passed.
    bool waitFor(std::chrono::milliseconds duration) {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, duration, [this] { return m_released; });
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
};

struct ClientFixture {
    LocalHttpServer server;
    ManagerFixture files;
    std::mutex mutex;
    std::vector<httplib::Request> seen;
    std::vector<DovuBillingBalance> balances;
    std::unique_ptr<DovuCreditsAccountManager> manager;

    void record(const httplib::Request& request) {
        std::lock_guard lock(mutex);
        seen.push_back(request);
    }
    httplib::Request last() {
        std::lock_guard lock(mutex);
        return seen.back();
    }
    DovuAIClient client(DovuAIClient::IdleLimits limits = {}) {
        manager = files.manager(server.url());
        return DovuAIClient(
            std::make_shared<platform::CurlHttpTransport>(), *manager,
            [this](std::optional<double> usd, std::optional<double> credits) {
                balances.push_back({usd, credits});
            },
            limits);
    }
    std::string collect(const DovuAIClient& client, const DovuAIConfig& config, std::optional<std::string> key,
                        DovuAIResult<void>* resultOut = nullptr, int stopAfter = -1) {
        std::string text;
        int count = 0;
        auto result = client.completeStreaming("sys", "user", config, key, [&](std::string_view delta) {
            text += std::string(delta) + "|";
            return ++count != stopAfter;
        });
        if (resultOut != nullptr) {
            *resultOut = result;
        }
        return text;
    }
};

} // namespace

TEST(DovuAIClient, oneShotRequestsPerProvider) {
    ClientFixture f;
    f.server.server().Post("/api/chat", [&](const httplib::Request& request, httplib::Response& response) {
        f.record(request);
        response.set_content(R"({"message":{"role":"assistant","content":"  hello from ollama \n"}})",
                             "application/json");
    });
    f.server.server().Post("/v1/chat/completions", [&](const httplib::Request& request, httplib::Response& response) {
        f.record(request);
        response.set_content(R"({"choices":[{"message":{"content":[{"text":"a"},{"x":1},{"text":"b"}]}}]})",
                             "application/json");
    });
    f.server.server().Post(
        "/v1/ai/chat/completions", [&](const httplib::Request& request, httplib::Response& response) {
            f.record(request);
            response.set_header("X-Zizivo-Available-Usd", "4.25");
            response.set_content(
                R"({"choices":[{"message":{"content":"  "}}],"ruvazevu_billing":{"credits_available":"12"}})",
                "application/json");
        });
    f.server.start();
    const auto client = f.client();

    auto ollama = client.complete(
        "sys", "user", DovuAIConfig::make(DovuAIProvider::ollamaLocal, f.server.url("/api/chat")), "ignored-key");
    ASSERT_TRUE(ollama) << ollama.error().localizedDescription();
    EXPECT_EQ(*ollama, "hello from ollama");
    EXPECT_FALSE(f.last().has_header("Authorization"));
    const auto ollamaBody = json::parse(f.last().body);
    EXPECT_EQ(ollamaBody["stream"], false);
    EXPECT_EQ(ollamaBody["messages"][0], json::parse(R"({"role":"system","content":"sys"})"));

    auto openAI = client.complete(
        "", "user", DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/v1/chat/completions")), "  sk-1 ");
    ASSERT_TRUE(openAI);
    EXPECT_EQ(*openAI, "a\nb");
    EXPECT_EQ(f.last().get_header_value("Authorization"), "Bearer sk-1");
    EXPECT_FALSE(json::parse(f.last().body).contains("stream"));

    // The gateway's saved token is used when no key is given; a blank reply is an empty text.
    ASSERT_TRUE(f.manager->saveToken("account-token"));
    auto credits = client.complete(
        "sys", "user", DovuAIConfig::make(DovuAIProvider::ruvazevuCredits, f.server.url("/v1/ai/chat/completions")),
        std::nullopt);
    ASSERT_TRUE(credits) << credits.error().localizedDescription();
    EXPECT_EQ(*credits, "");
    EXPECT_EQ(f.last().get_header_value("Authorization"), "Bearer account-token");
    EXPECT_EQ(f.last().get_header_value("X-Zizivo-App"), "Notes/2.1.0 Linux");
    ASSERT_EQ(f.balances.size(), 1u);
    EXPECT_EQ(f.balances[0], (DovuBillingBalance{4.25, 12}));
}

TEST(DovuAIClient, refusesBeforeSendingAnything) {
    ClientFixture f;
    f.server.server().Post(".*", [&](const httplib::Request& request, httplib::Response&) { f.record(request); });
    f.server.start();
    const auto client = f.client();
    ASSERT_TRUE(f.manager->saveToken("account-token"));
    struct Case {
        const char* name;
        DovuAIConfig config;
        std::optional<std::string> key;
        Kind expected;
    };
    const Case cases[] = {
        {"emptyEndpointBeforeMissingKey", DovuAIConfig::make(DovuAIProvider::openAI, std::string()), std::nullopt,
         Kind::invalidEndpoint},
        {"blankKey", DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/v1/chat/completions")), "   ",
         Kind::missingAPIKey},
        {"plainHttpToRemoteHost", DovuAIConfig::make(DovuAIProvider::openAI, "http://api.example.com/v1/chat"), "sk",
         Kind::invalidEndpoint},
        // The account token belongs to the configured gateway and goes nowhere else.
        {"tokenForForeignHost",
         DovuAIConfig::make(DovuAIProvider::ruvazevuCredits, "https://other.example.com/v1/chat"), std::nullopt,
         Kind::missingAPIKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = client.complete("s", "u", c.config, c.key);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().is(c.expected)) << result.error().localizedDescription();
    }
    EXPECT_TRUE(f.seen.empty());
}

TEST(DovuAIClient, streamsServerSentEventsSplitAtAwkwardPlaces) {
    ClientFixture f;
    const std::string events = ": keep-alive\n\nevent: message\nid: 1\nretry: 5\n"
                               "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n"
                               "data: {\"choices\":[{\"delta\":{\"content\":\"Grüß\"}}]}\r\n\r\n"
                               "{\"choices\":[{\"delta\":{\"content\":\" \"}}]}\n"
                               "data: {\"ruvazevu_billing\":{\"available_usd\":7}}\n"
                               "data: {\"choices\":[{\"delta\":{\"content\":[{\"text\":\"di\"},{\"text\":\"ch\"}]}}]}\n"
                               "data: [DONE]\n"
                               "data: {\"choices\":[{\"delta\":{\"content\":\"after\"}}]}\n";
    // Cut inside the two-byte "ü" and in the middle of lines.
    const auto cut = events.find("ü") + 1;
    f.server.server().Post("/v1/ai/chat/completions",
                           [&](const httplib::Request& request, httplib::Response& response) {
                               f.record(request);
                               response.set_header("X-Zizivo-Credits-Available", "3");
                               streamPieces(response, {events.substr(0, 20), events.substr(20, cut - 20),
                                                       events.substr(cut, 9), events.substr(cut + 9)});
                           });
    f.server.start();
    const auto client = f.client();
    DovuAIResult<void> result;
    const auto text =
        f.collect(client, DovuAIConfig::make(DovuAIProvider::ruvazevuCredits, f.server.url("/v1/ai/chat/completions")),
                  "key", &result);
    ASSERT_TRUE(result) << result.error().localizedDescription();
    EXPECT_EQ(text, "Grüß| |dich|");
    EXPECT_EQ(f.last().get_header_value("Accept"), "text/event-stream");
    EXPECT_EQ(json::parse(f.last().body)["stream"], true);
    ASSERT_EQ(f.balances.size(), 1u);
    EXPECT_EQ(f.balances[0], (DovuBillingBalance{7, 3}));
}

TEST(DovuAIClient, streamsOllamaLinesUntilDone) {
    ClientFixture f;
    f.server.server().Post("/api/chat", [&](const httplib::Request& request, httplib::Response& response) {
        f.record(request);
        streamPieces(response,
                     {"{\"message\":{\"content\":\"Hel\"}}\n{\"mess", "age\":{\"content\":\"lo\"}}\nnot json\n",
                      "{\"response\":\"!\",\"done\":true}\n{\"response\":\"ignored\"}\n"},
                     nullptr, "application/x-ndjson");
    });
    f.server.start();
    const auto client = f.client();
    DovuAIResult<void> result;
    const auto text = f.collect(client, DovuAIConfig::make(DovuAIProvider::ollamaLocal, f.server.url("/api/chat")),
                                std::nullopt, &result);
    ASSERT_TRUE(result);
    EXPECT_EQ(text, "Hel|lo|!|");
    EXPECT_NE(f.last().get_header_value("Accept"), "text/event-stream");
}

// A reply line may grow to 1 MiB; one that goes on past it is an error of that stream, ended
// as soon as the line passes the cap, not buffered to its end.
TEST(DovuAIClient, aStreamLineIsCappedAt1MiB) {
    struct Case {
        const char* name;
        std::size_t padding; // spaces inside the second line's JSON
        bool lineEnds;
        bool fails;
    };
    const Case cases[] = {
        {"justUnderTheCap", 1024 * 1024 - 200, true, false},
        {"overTheCap", 1024 * 1024 + 1, true, true},
        {"neverEnding", 4 * 1024 * 1024, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientFixture f;
        std::atomic<bool> clientLeft{false};
        std::vector<std::string> pieces{"data: {\"choices\":[{\"delta\":{\"content\":\"ok\"}}]}\n",
                                        "data: {\"choices\":[{\"delta\":{\"content\":\"long\"}}]"};
        for (std::size_t sent = 0; sent < c.padding; sent += 64 * 1024) {
            pieces.push_back(std::string(std::min<std::size_t>(64 * 1024, c.padding - sent), ' '));
        }
        pieces.push_back(c.lineEnds ? "}\n" : "}");
        f.server.server().Post("/v1/chat/completions", [&](const httplib::Request&, httplib::Response& response) {
            streamPieces(response, pieces, &clientLeft);
        });
        f.server.start();
        const auto client = f.client();
        DovuAIResult<void> result;
        const auto text = f.collect(
            client, DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/v1/chat/completions")), "key", &result);
        if (c.fails) {
            EXPECT_EQ(text, "ok|");
            ASSERT_FALSE(result);
            const auto* error = std::get_if<platform::Error>(&result.error().reason);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->code, platform::HttpErrorCode::tooLarge);
            if (!c.lineEnds) {
                // Dropped at the cap, long before the server's 4 MiB were sent.
                f.server.stop();
                EXPECT_TRUE(clientLeft);
            }
        } else {
            ASSERT_TRUE(result);
            EXPECT_EQ(text, "ok|long|");
        }
    }
}

TEST(DovuAIClient, consumerThatStopsEarlyClosesTheConnection) {
    ClientFixture f;
    std::atomic<bool> clientLeft{false};
    std::vector<std::string> pieces;
    for (int index = 0; index < 300; ++index) {
        pieces.push_back("data: {\"choices\":[{\"delta\":{\"content\":\"" + std::to_string(index) + "\"}}]}\n\n");
    }
    f.server.server().Post("/v1/ai/chat/completions", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Zizivo-Available-Usd", "1");
        streamPieces(response, pieces, &clientLeft);
    });
    f.server.start();
    const auto client = f.client();
    DovuAIResult<void> result;
    const auto text =
        f.collect(client, DovuAIConfig::make(DovuAIProvider::ruvazevuCredits, f.server.url("/v1/ai/chat/completions")),
                  "key", &result, 1);
    ASSERT_TRUE(result);
    EXPECT_EQ(text, "0|");
    f.server.stop();
    EXPECT_TRUE(clientLeft);
    EXPECT_TRUE(f.balances.empty());
}

TEST(DovuAIClient, streamErrorsAreMappedFromTheFirst8KiBCutOnACharacter) {
    ClientFixture f;
    // "ç" straddles byte 8192; the budget code lies before it.
    const std::string budget = R"({"error":"app_budget_exceeded","pad":")" + std::string(8191 - 38, 'p') + "ç\"}";
    f.server.server().Post("/budget", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 402;
        response.set_content(budget, "application/json");
    });
    f.server.server().Post("/unauthorized", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 401;
        response.set_content(std::string(20000, 'u'), "text/plain");
    });
    f.server.start();
    const auto client = f.client();
    DovuAIResult<void> result;
    f.collect(client, DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/budget")), "key", &result);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is(Kind::appBudgetExceeded)) << result.error().localizedDescription();

    f.collect(client, DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/unauthorized")), "key", &result);
    ASSERT_FALSE(result);
    EXPECT_EQ(*result.error().clientError(), DovuAIClientError::httpError(401, std::string(300, 'u')));
}

TEST(DovuAIClient, repliesNestedTooDeepAreRefusedNotFollowed) {
    ClientFixture f;
    // About 200 KB nested 100,000 levels: a whole reply, one stream line and an error body.
    const std::string deep = R"({"choices":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    f.server.server().Post("/whole", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(deep, "application/json");
    });
    f.server.server().Post("/stream", [&](const httplib::Request&, httplib::Response& response) {
        streamPieces(response, {"data: " + deep + "\n\n", "data: {\"choices\":[{\"delta\":{\"content\":\"ok\"}}]}\n\n",
                                "data: [DONE]\n\n"});
    });
    f.server.server().Post("/error", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content(deep.substr(0, 8000), "application/json");
    });
    f.server.start();
    const auto client = f.client();

    const auto whole =
        client.complete("sys", "user", DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/whole")), "key");
    ASSERT_FALSE(whole);
    EXPECT_TRUE(whole.error().is(Kind::emptyResponse)) << whole.error().localizedDescription();

    DovuAIResult<void> result;
    EXPECT_EQ(f.collect(client, DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/stream")), "key", &result),
              "ok|");
    EXPECT_TRUE(result);

    f.collect(client, DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/error")), "key", &result);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().is(Kind::httpError)) << result.error().localizedDescription();
}

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string transferErrorCode(const DovuAIFailure& failure) {
    const auto* error = std::get_if<platform::Error>(&failure.reason);
    return error != nullptr ? error->code : "not a transfer error";
}

// A reply stream as long as `length`, one delta every `gap`, against a streaming idle limit of
// `limit`: as many deltas as it sent arrive, and the stream ends normally.
void expectAStreamLongerThanItsLimitCompletes(std::chrono::milliseconds length, std::chrono::milliseconds gap,
                                              std::chrono::milliseconds limit) {
    ClientFixture f;
    Pacer pacer;
    const int count = static_cast<int>(length / gap) + 1;
    f.server.server().Post("/v1/chat/completions", [&](const httplib::Request&, httplib::Response& response) {
        pacer.serve(response, {.piece = deltaLine, .count = count, .gap = gap});
    });
    f.server.start();
    const auto client = f.client({.oneShot = limit, .streaming = limit});
    const auto started = Clock::now();
    DovuAIResult<void> result;
    const auto text = f.collect(
        client, DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/v1/chat/completions")), "key", &result);
    ASSERT_TRUE(result) << result.error().localizedDescription();
    EXPECT_GE(Clock::now() - started, length);
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), count);
    EXPECT_TRUE(text.ends_with(std::to_string(count - 1) + "|"));
}

} // namespace

// The request time-outs limit silences: scaled down 300 times, a four-minute stream with a delta
// every five seconds under the 180-second limit.
TEST(DovuAIClient, aStreamThatKeepsTalkingOutlivesItsTimeOut) {
    expectAStreamLongerThanItsLimitCompletes(800ms, 17ms, 600ms);
}

// The same at full size, run by hand: about four minutes.
TEST(DovuAIClient, DISABLED_aFourMinuteStreamWithADeltaEveryFiveSecondsCompletes) {
    expectAStreamLongerThanItsLimitCompletes(240s, 5s, DovuAIClient::IdleLimits{}.streaming);
}

// Without limits given, a one-shot request may stay silent 90 s and a stream 180 s; both limit
// silences, not the whole transfer.
TEST(DovuAIClient, requestsCarryTheirIdleLimits) {
    ManagerFixture files;
    const auto manager = files.manager("https://gateway.test");
    const auto transport = std::make_shared<fakes::FakeHttpTransport>();
    const DovuAIClient client(transport, *manager, [](std::optional<double>, std::optional<double>) {});
    const auto config = DovuAIConfig::make(DovuAIProvider::openAI, "https://api.test/v1/chat/completions");
    transport->enqueueJSON(200, R"({"response":"a"})");
    transport->enqueueJSON(200, "data: [DONE]\n");
    ASSERT_TRUE(client.complete("s", "u", config, "key"));
    ASSERT_TRUE(client.completeStreaming("s", "u", config, "key", [](std::string_view) { return true; }));

    struct Case {
        const char* name;
        std::chrono::milliseconds limit;
    };
    const Case cases[] = {{"oneShot", 90s}, {"streaming", 180s}};
    const auto requests = transport->requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(requests[index].timeout, cases[index].limit);
        EXPECT_EQ(requests[index].timeoutKind, platform::HttpTimeoutKind::idle);
    }
}

TEST(DovuAIClient, aRequestSilentForItsTimeOutFailsWithTimedOut) {
    ClientFixture f;
    Pacer pacer;
    const auto trickle = [](int index) { return index == 0 ? std::string(R"({"message":{"content":"slow"}})") : " "; };
    f.server.server().Post("/trickle", [&](const httplib::Request&, httplib::Response& response) {
        pacer.serve(response, {.contentType = "application/json", .piece = trickle, .count = 12, .gap = 50ms});
    });
    f.server.server().Post("/silent", [&](const httplib::Request&, httplib::Response& response) {
        pacer.serve(response, {.contentType = "application/json", .piece = trickle, .count = 1, .silentAfter = true});
    });
    f.server.server().Post("/stream", [&](const httplib::Request&, httplib::Response& response) {
        pacer.serve(response, {.piece = deltaLine, .count = 3, .gap = 20ms, .silentAfter = true});
    });
    f.server.start();
    const auto limit = 300ms;
    const auto client = f.client({.oneShot = limit, .streaming = limit});

    // A one-shot reply that dribbles in for twice its limit still arrives whole.
    const auto trickled =
        client.complete("s", "u", DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/trickle")), "key");
    ASSERT_TRUE(trickled) << trickled.error().localizedDescription();
    EXPECT_EQ(*trickled, "slow");

    auto started = Clock::now();
    const auto silent =
        client.complete("s", "u", DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/silent")), "key");
    ASSERT_FALSE(silent);
    EXPECT_EQ(transferErrorCode(silent.error()), platform::HttpErrorCode::timedOut);
    EXPECT_GE(Clock::now() - started, limit);

    started = Clock::now();
    DovuAIResult<void> result;
    const auto text =
        f.collect(client, DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/stream")), "key", &result);
    EXPECT_EQ(text, "0|1|2|");
    ASSERT_FALSE(result);
    EXPECT_EQ(transferErrorCode(result.error()), platform::HttpErrorCode::timedOut);
    EXPECT_GE(Clock::now() - started, limit);
    pacer.release();
}

TEST(DovuAIClient, cancellingASilentStreamEndsItAtOnce) {
    ClientFixture f;
    Pacer pacer;
    f.server.server().Post("/stream", [&](const httplib::Request&, httplib::Response& response) {
        pacer.serve(response, {.piece = deltaLine, .count = 1, .silentAfter = true});
    });
    f.server.start();
    const auto client = f.client();
    std::atomic<bool> cancelled{false};
    std::atomic<bool> firstDelta{false};
    std::thread canceller([&] {
        while (!firstDelta) {
            std::this_thread::sleep_for(1ms);
        }
        cancelled = true;
    });
    const auto started = Clock::now();
    const auto result = client.completeStreaming(
        "s", "u", DovuAIConfig::make(DovuAIProvider::openAI, f.server.url("/stream")), "key",
        [&](std::string_view) {
            firstDelta = true;
            return true;
        },
        [&] { return cancelled.load(); });
    canceller.join();
    EXPECT_TRUE(result);
    // Far below the three-minute limit: the transfer watches its cancellation while silent.
    EXPECT_LT(Clock::now() - started, 10s);
    pacer.release();
}
