#include "CreditsTestSupport.hpp"

#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountStore.hpp"

#include <gtest/gtest.h>

#include <deque>

using namespace dovu;
using credits_testing::ManagerFixture;
using testing_support::LocalHttpServer;

namespace {

// A gateway whose replies the test scripts, and a store on it that runs its background work
// at once and its UI work when the test drains the queue.
struct StoreFixture {
    LocalHttpServer gateway;
    ManagerFixture files;
    platform::ManualMainQueue mainQueue;
    platform::ImmediateExecutor executor;
    std::mutex mutex;
    int meStatus = 200;
    std::string meBody = R"({"available_micros":5000000})";
    int modelsStatus = 200;
    std::deque<std::pair<int, std::string>> pollReplies;
    int deviceInterval = 0;
    int deviceExpiresIn = 30;
    int meRequests = 0;
    DovuCreditsAccountStore::Clock::time_point now{std::chrono::hours(1000)};
    std::vector<std::int64_t> sleeps;
    std::shared_ptr<DovuCreditsAccountManager> manager;
    std::shared_ptr<DovuCreditsAccountStore> store;

    StoreFixture() {
        gateway.server().Get("/v1/me", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            ++meRequests;
            response.status = meStatus;
            response.set_content(meBody, "application/json");
        });
        gateway.server().Get("/v1/ai/models", [this](const httplib::Request&, httplib::Response& response) {
            response.status = modelsStatus;
            response.set_content(
                R"({"credit_unit_micros":1000,"aliases":[],"providers":[{"id":"p","name":"P","description":"","status":"ok","price_multiplier":1,"hold_usd":0,"models":[]}]})",
                "application/json");
        });
        gateway.server().Post("/v1/device/code", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            response.set_content(
                R"({"device_code":"dev","user_code":"ABCD","verification_uri":"https://portal.example/device","verification_uri_complete":"not a url","expires_in":)" +
                    std::to_string(deviceExpiresIn) + R"(,"interval":)" + std::to_string(deviceInterval) + "}",
                "application/json");
        });
        gateway.server().Post("/v1/device/token", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            auto [status, body] = pollReplies.empty()
                                      ? std::pair{400, std::string(R"({"error":"authorization_pending"})")}
                                      : pollReplies.front();
            if (!pollReplies.empty()) {
                pollReplies.pop_front();
            }
            response.status = status;
            response.set_content(body, "application/json");
        });
        gateway.start();
        manager = files.manager(gateway.url());
        DovuCreditsAccountStore::Timing timing;
        timing.now = [this] { return now; };
        timing.sleep = [this](std::chrono::seconds duration, DovuSignInFlow& flow) {
            sleeps.push_back(duration.count());
            now += duration;
            return !flow.isCancelled();
        };
        store = DovuCreditsAccountStore::create(manager, mainQueue, executor, timing);
    }

    void settle() {
        while (mainQueue.drain() > 0) {
        }
    }
};

} // namespace

TEST(DovuCreditsAccountStore, refreshPublishesTheAccountOrTheSignedOutState) {
    StoreFixture f;
    int changes = 0;
    auto subscription = f.store->changed().subscribe([&] { ++changes; });

    f.store->refresh();
    f.settle();
    EXPECT_FALSE(f.store->isSignedIn());
    ASSERT_TRUE(f.store->lastSyncedAt());
    EXPECT_EQ(f.meRequests, 0);
    EXPECT_GT(changes, 0);

    // Fresh data and still no token: nothing to do.
    f.store->refreshIfStale(300);
    f.settle();
    EXPECT_EQ(f.meRequests, 0);
    // A token saved by another app of the suite makes the next check refresh at once.
    ASSERT_TRUE(f.manager->saveToken("tok"));
    f.store->refreshIfStale(300);
    f.settle();
    EXPECT_EQ(f.meRequests, 1);
    EXPECT_TRUE(f.store->isSignedIn());
    ASSERT_EQ(f.store->activeAIProviders().size(), 1u);
    EXPECT_EQ(f.store->healthStatus(), DovuCreditsHealthStatus::healthy);

    // A failing provider list leaves the old one in place and no error.
    f.modelsStatus = 500;
    f.store->refresh();
    f.settle();
    EXPECT_EQ(f.store->activeAIProviders().size(), 1u);
    EXPECT_FALSE(f.store->lastError());

    f.meStatus = 401;
    f.store->refresh();
    f.settle();
    EXPECT_FALSE(f.store->isSignedIn());
    EXPECT_FALSE(f.store->profile());
    EXPECT_EQ(f.store->lastError(), DovuCreditsError::of(DovuCreditsError::Kind::unauthorized).errorDescription());
    // A 401 does not remove the token; only signing out does.
    EXPECT_TRUE(f.manager->savedToken());
    f.store->signOut();
    f.settle();
    EXPECT_FALSE(f.manager->savedToken());
}

TEST(DovuCreditsAccountStore, secondRefreshWhileOneRunsSendsNothing) {
    StoreFixture f;
    ASSERT_TRUE(f.manager->saveToken("tok"));
    platform::ManualMainQueue queue;
    struct Deferred final : platform::BackgroundExecutor {
        std::vector<Task> tasks;
        void post(Task task) override { tasks.push_back(std::move(task)); }
    } deferred;
    auto store = DovuCreditsAccountStore::create(f.manager, queue, deferred);
    store->refresh();
    store->refresh();
    EXPECT_EQ(deferred.tasks.size(), 1u);
    deferred.tasks.front()();
    queue.drain();
    EXPECT_EQ(f.meRequests, 1);
    EXPECT_FALSE(store->isRefreshing());
}

TEST(DovuCreditsAccountStore, pastedTokenIsTriedBeforeItReplacesTheSavedOne) {
    StoreFixture f;
    ASSERT_TRUE(f.manager->saveToken("working"));
    std::optional<bool> signedIn;
    f.store->saveManualToken("   ", [&](bool ok) { signedIn = ok; });
    EXPECT_EQ(signedIn, false);
    EXPECT_EQ(f.store->lastError(), "Please paste a valid Ruvazevu token.");

    f.meStatus = 401;
    f.store->saveManualToken(" rejected ", [&](bool ok) { signedIn = ok; });
    f.settle();
    EXPECT_EQ(signedIn, false);
    EXPECT_EQ(f.manager->savedToken(), "working");

    f.meStatus = 200;
    f.store->saveManualToken(" accepted ", [&](bool ok) { signedIn = ok; });
    f.settle();
    EXPECT_EQ(signedIn, true);
    EXPECT_EQ(f.manager->savedToken(), "accepted");
}

TEST(DovuCreditsAccountStore, healthStatusTable) {
    StoreFixture f;
    struct Case {
        const char* name;
        const char* profile;
        DovuCreditsHealthStatus expected;
    };
    const Case cases[] = {
        {"noMoneyIsCritical", R"({"available_micros":0})", DovuCreditsHealthStatus::critical},
        {"sentRatioAtEightyPercent", R"({"available_micros":9,"current_app_budget":{"app":"Notes","daily_ratio":0.8}})",
         DovuCreditsHealthStatus::warning},
        {"computedRatio",
         R"({"available_micros":9,"current_app_budget":{"app":"Notes","daily_limit_credits":10,"spent_today_credits":8}})",
         DovuCreditsHealthStatus::warning},
        {"zeroCapIsNoCap",
         R"({"available_micros":9,"current_app_budget":{"app":"Notes","daily_limit_credits":0,"spent_today_credits":8}})",
         DovuCreditsHealthStatus::healthy},
        {"criticalWarning",
         R"({"available_micros":9,"budget_warnings":[{"kind":"k","severity":"CRITICAL","message":"m"}]})",
         DovuCreditsHealthStatus::critical},
        {"otherWarning", R"({"available_micros":9,"budget_warnings":[{"kind":"k","severity":"info","message":"m"}]})",
         DovuCreditsHealthStatus::warning},
        {"lowBalanceWithoutBudget", R"({"available_micros":9,"low_balance":true})", DovuCreditsHealthStatus::warning},
        {"budgetMatchedByName", R"({"available_micros":9,"app_budgets":[{"app":"NOTES","exceeded":true}]})",
         DovuCreditsHealthStatus::critical},
    };
    ASSERT_TRUE(f.manager->saveToken("tok"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.meBody = c.profile;
        f.store->refresh();
        f.settle();
        EXPECT_EQ(f.store->healthStatus(), c.expected);
    }
}

TEST(DovuCreditsAccountStore, liveBalanceCreatesOrUpdatesTheProfile) {
    StoreFixture f;
    f.store->applyLiveBillingBalance(std::nullopt, std::numeric_limits<double>::infinity());
    EXPECT_FALSE(f.store->profile());
    f.store->applyLiveBillingBalance(1.5, std::nullopt);
    ASSERT_TRUE(f.store->profile());
    EXPECT_EQ(f.store->profile()->availableMicros, 1'500'000);
    EXPECT_TRUE(f.store->profile()->lowBalance);
    EXPECT_TRUE(f.store->isSignedIn());
    f.store->applyLiveBillingBalance(2.5, std::nullopt);
    EXPECT_FALSE(f.store->profile()->lowBalance);
}

TEST(DovuCreditsAccountStore, deviceSignInPollsSlowsDownAndIsApproved) {
    StoreFixture f;
    f.pollReplies = {{400, R"({"error":"authorization_pending"})"},
                     {200, R"({"error":"slow_down"})"},
                     {400, R"({"error":"authorization_pending"})"},
                     {200, R"({"access_token":"device-token"})"}};
    f.store->startDeviceSignIn();
    EXPECT_TRUE(f.store->isSigningIn());
    f.settle();
    EXPECT_EQ(f.sleeps, (std::vector<std::int64_t>{3, 3, 6, 6}));
    EXPECT_EQ(f.manager->savedToken(), "device-token");
    EXPECT_TRUE(f.store->isSignedIn());
    EXPECT_FALSE(f.store->isSigningIn());
    EXPECT_FALSE(f.store->pendingDeviceSignIn());
    EXPECT_FALSE(f.store->activeSignInFlow());
    // The complete page did not parse; the plain verification page was opened instead.
    EXPECT_EQ(f.files.openedURLs(), std::vector<std::string>{"https://portal.example/device"});
}

TEST(DovuCreditsAccountStore, slowingDownAddsThreeSecondsUpToTwenty) {
    struct Case {
        const char* name;
        int interval;
        std::vector<std::int64_t> sleeps;
    };
    const Case cases[] = {
        {"fromTheLeast", 0, {3, 6, 9}},
        {"reachingTwenty", 17, {17, 20, 20}},
        {"aLongIntervalIsCut", 45, {45, 20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        f.deviceInterval = c.interval;
        f.deviceExpiresIn = 300;
        f.pollReplies = {{400, R"({"error":"slow_down"})"},
                         {400, R"({"error":"slow_down"})"},
                         {200, R"({"access_token":"device-token"})"}};
        f.store->startDeviceSignIn();
        f.settle();
        EXPECT_EQ(f.sleeps, c.sleeps);
        EXPECT_EQ(f.manager->savedToken(), "device-token");
    }
}

TEST(DovuCreditsAccountStore, deviceSignInEndsOnDenialAndExpiry) {
    struct Case {
        const char* name;
        std::deque<std::pair<int, std::string>> replies;
        std::string error;
    };
    const Case cases[] = {
        {"denied", {{400, R"({"error":"access_denied"})"}}, "Device connection was denied."},
        {"expired", {{400, R"({"error":"expired_token"})"}}, "Device approval code expired."},
        // Always pending: the 60 s window passes after twenty polls of 3 s.
        {"deadline", {}, "Device approval code expired."},
        {"unknownError", {{400, R"({"error":"weird"})"}}, R"(HTTP 400: {"error":"weird"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        f.pollReplies = c.replies;
        f.store->startDeviceSignIn();
        f.settle();
        EXPECT_EQ(f.store->lastError(), c.error);
        EXPECT_FALSE(f.store->isSigningIn());
        EXPECT_FALSE(f.manager->savedToken());
    }
}

TEST(DovuCreditsAccountStore, cancelledOrReplacedFlowLeavesTheNewerOneAlone) {
    StoreFixture f;
    platform::ManualMainQueue queue;
    struct Deferred final : platform::BackgroundExecutor {
        std::vector<Task> tasks;
        void post(Task task) override { tasks.push_back(std::move(task)); }
    } deferred;
    DovuCreditsAccountStore::Timing timing;
    timing.sleep = [](std::chrono::seconds, DovuSignInFlow& flow) { return !flow.isCancelled(); };
    auto store = DovuCreditsAccountStore::create(f.manager, queue, deferred, timing);

    store->startDeviceSignIn();
    auto first = store->activeSignInFlow();
    store->startDeviceSignIn();
    auto second = store->activeSignInFlow();
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->isCancelled());
    // The first flow finishes late; its end must not clear the second flow's state.
    deferred.tasks.front()();
    queue.drain();
    EXPECT_TRUE(store->isSigningIn());
    EXPECT_EQ(store->activeSignInFlow(), second);
    EXPECT_FALSE(store->lastError());

    store->cancelPendingSignIn();
    EXPECT_FALSE(store->isSigningIn());
    EXPECT_TRUE(second->isCancelled());
}
