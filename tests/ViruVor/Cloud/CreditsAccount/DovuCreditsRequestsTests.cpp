#include "CreditsTestSupport.hpp"

#include "ViruVor/Cloud/CreditsAccount/DovuLoopbackHTTP.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace dovu;
using credits_testing::ManagerFixture;
using nlohmann::json;
using testing_support::LocalHttpServer;

namespace {

struct Seen {
    std::mutex mutex;
    std::vector<httplib::Request> requests;
    void add(const httplib::Request& request) {
        std::lock_guard lock(mutex);
        requests.push_back(request);
    }
    httplib::Request last() {
        std::lock_guard lock(mutex);
        return requests.back();
    }
    size_t count() {
        std::lock_guard lock(mutex);
        return requests.size();
    }
};

// Plays the browser: connects to the loopback port and returns the reply page.
std::string visit(std::uint16_t port, const std::string& target, bool readReply = true) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "no listener";
    }
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[4096];
    while (readReply) {
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        reply.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return reply;
}

std::uint16_t portOf(const std::string& connectURL) {
    const auto start = connectURL.find("127.0.0.1%3A") + 12;
    return static_cast<std::uint16_t>(std::stoi(connectURL.substr(start)));
}

std::string stateOf(const std::string& connectURL) {
    const auto start = connectURL.find("state=") + 6;
    return connectURL.substr(start, connectURL.find('&', start) - start);
}

} // namespace

TEST(DovuCreditsRequests, authorisedRequestsMapRepliesOntoErrors) {
    LocalHttpServer gateway;
    Seen seen;
    int meStatus = 200;
    std::string meBody = R"({"available_micros":5000000,"email":"a@b.c"})";
    gateway.server().Get("/v1/me", [&](const httplib::Request& request, httplib::Response& response) {
        seen.add(request);
        response.status = meStatus;
        response.set_content(meBody, "application/json");
    });
    gateway.server().Put("/v1/app-budgets", [&](const httplib::Request& request, httplib::Response& response) {
        seen.add(request);
        response.set_content(R"({"budget":{"app":"Notes","daily_limit_credits":5},"app_budget":{"app":"x"}})",
                             "application/json");
    });
    gateway.server().Delete(R"(/v1/app-budgets/(.+))",
                            [&](const httplib::Request& request, httplib::Response&) { seen.add(request); });
    gateway.start();

    ManagerFixture fixture;
    auto manager = fixture.manager(gateway.url());
    auto noToken = manager->fetchProfile();
    ASSERT_FALSE(noToken);
    EXPECT_TRUE(noToken.error().is(DovuCreditsError::Kind::notSignedIn));
    EXPECT_EQ(seen.count(), 0u);

    ASSERT_TRUE(manager->saveToken("secret"));
    auto profile = manager->fetchProfile();
    ASSERT_TRUE(profile) << profile.error().localizedDescription();
    EXPECT_EQ(profile->email, "a@b.c");
    auto request = seen.last();
    EXPECT_EQ(request.get_header_value("Authorization"), "Bearer secret");
    EXPECT_EQ(request.get_header_value("X-Zizivo-App"), "Notes/2.1.0 Linux");

    struct Case {
        const char* name;
        int status;
        std::string body;
        std::function<void(const DovuCreditsFailure&)> check;
    };
    const Case cases[] = {
        {"unauthorized", 401, "whatever",
         [](const DovuCreditsFailure& f) { EXPECT_TRUE(f.is(DovuCreditsError::Kind::unauthorized)); }},
        {"serverErrorKeepsBody", 500, "oops",
         [](const DovuCreditsFailure& f) { EXPECT_EQ(*f.creditsError(), DovuCreditsError::serverError(500, "oops")); }},
        {"notUtf8BodyIsEmpty", 404, "\xff\xfe",
         [](const DovuCreditsFailure& f) { EXPECT_EQ(*f.creditsError(), DovuCreditsError::serverError(404, "")); }},
        {"badBodyIsDecodingError", 200, R"({"email":1})",
         [](const DovuCreditsFailure& f) { EXPECT_EQ(f.creditsError(), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        meStatus = c.status;
        meBody = c.body;
        auto result = manager->fetchProfile();
        ASSERT_FALSE(result);
        c.check(result.error());
    }
    // An empty override is sent as it is, not replaced by the saved token (the server's parser
    // drops the trailing blank).
    meStatus = 200;
    meBody = "{}";
    ASSERT_TRUE(manager->fetchProfile(std::string()));
    EXPECT_EQ(seen.last().get_header_value("Authorization"), "Bearer");

    auto missingApp = manager->saveAppBudget("   ", 5, std::nullopt, std::nullopt);
    ASSERT_FALSE(missingApp);
    EXPECT_EQ(*missingApp.error().creditsError(), DovuCreditsError::serverError(400, "Missing app identifier."));

    auto saved = manager->saveAppBudget(" Notes ", 0, -2, 0);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved.value());
    EXPECT_EQ(saved.value()->dailyLimitCredits, 5);
    const auto body = json::parse(seen.last().body);
    EXPECT_EQ(
        body,
        json::parse(
            R"({"app":"Notes","daily_limit_credits":null,"monthly_limit_credits":null,"low_balance_threshold_credits":null})"));
    EXPECT_EQ(seen.last().get_header_value("Content-Type"), "application/json");

    // The identifier stays one path segment, with what a path may hold left as it is.
    const std::pair<const char*, const char*> paths[] = {
        {" Notes/Beta ", "/v1/app-budgets/Notes%2FBeta"},
        {"Notes Beta", "/v1/app-budgets/Notes%20Beta"},
        {"a+b(1)!:@$&'*,;=~", "/v1/app-budgets/a+b(1)!:@$&'*,;=~"},
        {"q?x#y%z", "/v1/app-budgets/q%3Fx%23y%25z"},
        {"Not\xC3\xAAs", "/v1/app-budgets/Not%C3%AAs"},
    };
    for (const auto& [app, target] : paths) {
        SCOPED_TRACE(app);
        ASSERT_TRUE(manager->deleteAppBudget(app));
        EXPECT_EQ(seen.last().target, target);
    }
}

TEST(DovuCreditsRequests, gatewayAddressMustBeSafeAndSignOutAlwaysClears) {
    ManagerFixture fixture;
    auto plain = fixture.manager("http://gateway.example");
    ASSERT_TRUE(plain->saveToken("secret"));
    auto refused = plain->fetchProfile();
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().is(DovuCreditsError::Kind::invalidGatewayURL));

    // Nothing listens on port 1: the gateway cannot be reached, the token still goes.
    auto unreachable = fixture.manager("http://127.0.0.1:1");
    ASSERT_TRUE(unreachable->saveToken("secret"));
    unreachable->signOut();
    EXPECT_FALSE(unreachable->savedToken());
}

TEST(DovuCreditsRequests, deviceAndConnectCodeReplies) {
    LocalHttpServer gateway;
    int status = 200;
    std::string reply;
    Seen seen;
    for (const char* path : {"/v1/device/code", "/v1/device/token", "/v1/connect/token"}) {
        gateway.server().Post(path, [&](const httplib::Request& request, httplib::Response& response) {
            seen.add(request);
            response.status = status;
            response.set_content(reply, "application/json");
        });
    }
    gateway.start();
    ManagerFixture fixture;
    auto manager = fixture.manager(gateway.url());

    reply =
        R"({"device_code":"d","user_code":"U","verification_uri":"https://x/v","verification_uri_complete":"https://x/c","expires_in":900,"interval":5})";
    auto start = manager->startDeviceSignIn("Notes");
    ASSERT_TRUE(start);
    EXPECT_EQ(json::parse(seen.last().body)["client"], "Notes Linux");

    using Kind = DovuDevicePollResult::Kind;
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::optional<DovuDevicePollResult> result;
    };
    const Case cases[] = {
        {"pendingOn400", 400, R"({"error":"authorization_pending"})", DovuDevicePollResult::of(Kind::pending)},
        {"slowDownOn200", 200, R"({"error":"slow_down"})", DovuDevicePollResult::of(Kind::slowDown)},
        {"denied", 400, R"({"error":"access_denied"})", DovuDevicePollResult::of(Kind::denied)},
        {"invalidGrantIsExpired", 400, R"({"error":"invalid_grant"})", DovuDevicePollResult::of(Kind::expired)},
        {"tokenWinsOverError", 200, R"({"access_token":"t1","error":"slow_down"})",
         DovuDevicePollResult::approved("t1")},
        {"emptyTokenFails", 200, R"({"access_token":""})", std::nullopt},
        {"notJsonFails", 200, "hello", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        reply = c.body;
        auto result = manager->pollDeviceSignIn("d");
        if (c.result) {
            ASSERT_TRUE(result);
            EXPECT_EQ(*result, *c.result);
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(*result.error().creditsError(), DovuCreditsError::serverError(200, c.body));
        }
    }
    EXPECT_EQ(manager->savedToken(), "t1");

    status = 201;
    reply = R"({"access_token":"t2"})";
    auto redeemed = manager->redeemConnectCode("c", "v");
    ASSERT_TRUE(redeemed);
    EXPECT_EQ(*redeemed, "t2");
    EXPECT_EQ(json::parse(seen.last().body), json::parse(R"({"code":"c","code_verifier":"v"})"));
    status = 200;
    reply = "{}";
    EXPECT_FALSE(manager->redeemConnectCode("c", "v"));
}

TEST(DovuCreditsBrowserSignIn, redeemsTheCodeOfACallbackWithTheRightState) {
    LocalHttpServer gateway;
    std::string verifier;
    gateway.server().Post("/v1/connect/token", [&](const httplib::Request& request, httplib::Response& response) {
        const auto body = json::parse(request.body);
        verifier = body["code_verifier"];
        response.set_content(body["code"] == "good" ? R"({"access_token":"browser-token"})" : R"({})",
                             "application/json");
    });
    gateway.start();
    ManagerFixture fixture;
    auto manager = fixture.manager(gateway.url());

    std::promise<std::string> connectURL;
    DovuCreditsAccountManager::OneClickSignIn options;
    options.portalBase = "https://portal.example//";
    options.timeoutSeconds = 20;
    options.onConnectURLReady = [&](const std::string& url) { connectURL.set_value(url); };
    auto signal = std::make_shared<DovuLoopbackCancelSignal>();
    auto flow = std::async(std::launch::async, [&] { return manager->startOneClickSignIn(options, signal); });

    const auto url = connectURL.get_future().get();
    EXPECT_TRUE(url.starts_with("https://portal.example/baglan?redirect_uri=http%3A%2F%2F127.0.0.1%3A"));
    EXPECT_NE(url.find("&code_challenge_method=S256&"), std::string::npos);
    const auto port = portOf(url);
    const auto state = stateOf(url);

    EXPECT_NE(visit(port, "/favicon.ico").find("204 No Content"), std::string::npos);
    EXPECT_NE(visit(port, "/").find("Missing authorization code"), std::string::npos);
    // A browser that goes away before the reply does not end the program or the attempt.
    visit(port, "/", false);
    const auto page = visit(port, "/cb?code=bad&code=%20good%20&state=" + state);
    EXPECT_NE(page.find("200 OK"), std::string::npos);
    EXPECT_NE(page.find("Ruvazevu Account Connected"), std::string::npos);

    auto result = flow.get();
    ASSERT_TRUE(result) << result.error().localizedDescription();
    EXPECT_EQ(*result, "browser-token");
    EXPECT_EQ(manager->savedToken(), "browser-token");
    EXPECT_EQ(verifier.size(), 43u);
    EXPECT_EQ(fixture.openedURLs(), std::vector<std::string>{url});
    EXPECT_EQ(visit(port, "/"), "no listener");
}

namespace {

// A browser sign-in waiting on its loopback port, run on its own thread.
struct WaitingSignIn {
    std::shared_ptr<DovuLoopbackCancelSignal> signal = std::make_shared<DovuLoopbackCancelSignal>();
    std::future<DovuCreditsResult<std::string>> flow;
    std::uint16_t port = 0;
    std::string state;

    explicit WaitingSignIn(DovuCreditsAccountManager& manager) {
        std::promise<std::string> connectURL;
        DovuCreditsAccountManager::OneClickSignIn options;
        options.portalBase = "https://portal.example";
        options.openBrowser = false;
        options.timeoutSeconds = 20;
        options.onConnectURLReady = [&](const std::string& url) { connectURL.set_value(url); };
        flow = std::async(std::launch::async, [&manager, options, signal = signal] {
            return manager.startOneClickSignIn(options, signal);
        });
        const auto url = connectURL.get_future().get();
        port = portOf(url);
        state = stateOf(url);
    }
    ~WaitingSignIn() {
        signal->cancel();
        if (flow.valid()) {
            flow.wait();
        }
    }
    bool stillWaiting() { return flow.wait_for(std::chrono::milliseconds(0)) == std::future_status::timeout; }
};

// A gateway that redeems every connection code for "browser-token".
struct RedeemingGateway {
    LocalHttpServer server;
    Seen redeemed;
    ManagerFixture fixture;
    RedeemingGateway() {
        server.server().Post("/v1/connect/token", [this](const httplib::Request& request, httplib::Response& response) {
            redeemed.add(request);
            response.set_content(R"({"access_token":"browser-token"})", "application/json");
        });
        server.start();
    }
};

std::string swappedCase(std::string text) {
    for (auto& character : text) {
        character = std::isupper(static_cast<unsigned char>(character))
                        ? static_cast<char>(std::tolower(static_cast<unsigned char>(character)))
                        : static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    return text;
}

} // namespace

TEST(DovuCreditsBrowserSignIn, requestsWithoutItsStateAreAnsweredAndTheSignInWaitsOn) {
    RedeemingGateway gateway;
    auto& redeemed = gateway.redeemed;
    auto manager = gateway.fixture.manager(gateway.server.url());
    WaitingSignIn signIn(*manager);

    struct Case {
        const char* name;
        std::string target;
        std::vector<std::string> pageHolds;
    };
    const Case cases[] = {
        {"anotherState", "/?code=good&state=forged", {"400 Bad Request", "Connection verification failed"}},
        {"noState", "/cb?code=good", {"Connection verification failed"}},
        {"stateInOtherLetterCase",
         "/?code=good&state=" + swappedCase(signIn.state),
         {"Connection verification failed"}},
        // The refusal is shown whoever sent it, but only our own page's ends the sign-in.
        {"declinedByAnotherSignIn",
         "/?error=access_denied&error_description=%3Cb%3E&state=forged",
         {"Connection declined", "&lt;b&gt;"}},
        {"declinedWithoutState", "/?error=access_denied", {"Connection declined", "access_denied"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = visit(signIn.port, c.target);
        for (const auto& part : c.pageHolds) {
            EXPECT_NE(page.find(part), std::string::npos) << page;
        }
        EXPECT_TRUE(signIn.stillWaiting());
    }
    EXPECT_EQ(redeemed.count(), 0u);
    EXPECT_FALSE(manager->savedToken());

    const auto page = visit(signIn.port, "/?code=good&state=" + signIn.state);
    EXPECT_NE(page.find("Ruvazevu Account Connected"), std::string::npos);
    auto result = signIn.flow.get();
    ASSERT_TRUE(result) << result.error().localizedDescription();
    EXPECT_EQ(*result, "browser-token");
    EXPECT_EQ(json::parse(redeemed.last().body)["code"], "good");
}

TEST(DovuCreditsBrowserSignIn, aDeclinedConnectionShowsItsReasonAndEndsTheSignIn) {
    ManagerFixture fixture;
    auto manager = fixture.manager("https://gw.example");
    struct Case {
        const char* name;
        std::string query;
        std::string reason;
    };
    const Case cases[] = {
        {"withDescription", "error=access_denied&error_description=No%20thanks", "No thanks"},
        {"withoutDescription", "error=access_denied", "access_denied"},
        {"emptyDescription", "error=access_denied&error_description=", ""},
        // The refusal is read before the code.
        {"withACode", "code=good&error=denied", "denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaitingSignIn signIn(*manager);
        const auto page = visit(signIn.port, "/?" + c.query + "&state=" + signIn.state);
        EXPECT_NE(page.find("Connection declined"), std::string::npos);
        EXPECT_NE(page.find("margin:0\">" + c.reason + "</p>"), std::string::npos) << page;
        auto result = signIn.flow.get();
        ASSERT_FALSE(result);
        EXPECT_EQ(*result.error().creditsError(), DovuCreditsError::signInFailed(c.reason));
    }
    EXPECT_FALSE(manager->savedToken());
}

TEST(DovuCreditsBrowserSignIn, aCodeThatIsNotTextFailsThatSignInOnly) {
    RedeemingGateway gateway;
    auto& redeemed = gateway.redeemed;
    auto manager = gateway.fixture.manager(gateway.server.url());
    {
        WaitingSignIn signIn(*manager);
        const auto page = visit(signIn.port, "/?code=%FF&state=" + signIn.state);
        EXPECT_NE(page.find("Connection code expired or invalid"), std::string::npos);
        auto result = signIn.flow.get();
        ASSERT_FALSE(result);
        EXPECT_EQ(*result.error().creditsError(),
                  DovuCreditsError::signInFailed("The connection code from the browser is not valid text."));
        EXPECT_EQ(redeemed.count(), 0u);
        EXPECT_FALSE(manager->savedToken());
    }
    // The next attempt works as ever.
    WaitingSignIn again(*manager);
    visit(again.port, "/?code=good&state=" + again.state);
    EXPECT_EQ(again.flow.get().valueOr(""), "browser-token");
}

TEST(DovuCreditsBrowserSignIn, cancelAndDeadlineEndTheWait) {
    ManagerFixture fixture;
    auto manager = fixture.manager("https://gw.example");
    DovuCreditsAccountManager::OneClickSignIn options;
    options.portalBase = "https://portal.example";
    options.openBrowser = false;
    options.timeoutSeconds = 0; // waits one second
    auto timedOut = manager->startOneClickSignIn(options, std::make_shared<DovuLoopbackCancelSignal>());
    ASSERT_FALSE(timedOut);
    EXPECT_TRUE(timedOut.error().is(DovuCreditsError::Kind::signInTimedOut));

    options.timeoutSeconds = 60;
    auto signal = std::make_shared<DovuLoopbackCancelSignal>();
    std::promise<void> ready;
    options.onConnectURLReady = [&](const std::string&) { ready.set_value(); };
    auto flow = std::async(std::launch::async, [&] { return manager->startOneClickSignIn(options, signal); });
    ready.get_future().wait();
    signal->cancel();
    ASSERT_EQ(flow.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(flow.get().error().is(DovuCreditsError::Kind::signInCancelled));

    options.portalBase = "http://portal.example";
    auto insecure = manager->startOneClickSignIn(options, std::make_shared<DovuLoopbackCancelSignal>());
    EXPECT_TRUE(insecure.error().is(DovuCreditsError::Kind::invalidGatewayURL));
}

TEST(DovuLoopbackHTTP, pagesEscapeTheirTexts) {
    const auto page = DovuLoopbackHTTP::page(400, "Bad Request", "#ff647c", "a<b>&\"", "m");
    EXPECT_NE(page.find("<title>a&lt;b&gt;&amp;&quot;</title>"), std::string::npos);
    const auto body = page.substr(page.find("\r\n\r\n") + 4);
    EXPECT_NE(page.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
}
