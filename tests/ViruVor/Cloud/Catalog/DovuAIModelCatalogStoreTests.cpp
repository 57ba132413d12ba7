#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogStore.hpp"

#include "CatalogTestSupport.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/Core/Threading/ThreadExecutor.hpp"

#include <gtest/gtest.h>

using namespace dovu;
using namespace catalog_testing;

namespace {

// What observers saw at each change.
struct Observed {
    bool isSyncing;
    DovuAICatalogOrigin origin;
    std::string catalogVersion;
    std::size_t localModels;

    bool operator==(const Observed&) const = default;
};

class DovuAIModelCatalogStoreTest : public ::testing::Test {
protected:
    DovuAIModelCatalogStoreTest() {
        ollama.server().Get("/api/tags", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"models": [{"name": "llama3.2", "size": 10}]})", "application/json");
        });
        ollama.start();
        // The store's fixed local addresses lead to this test's servers; LM Studio's has none.
        environment.transport->rewrite(DovuAIModelCatalogStore::ollamaBaseURL, ollama.url());
        environment.transport->rewrite("http://127.0.0.1:1234", ollama.url("/no-lm-studio"));
        environment.defaults[DovuAIModelRegistry::catalogURLDefaultsKey] = server.url();
        environment.bundledCatalogFile = std::filesystem::path(DOVU_TEST_FIXTURES) / "catalog/two-models.json";
        registry = std::make_shared<DovuAIModelRegistry>(cache.path(), std::nullopt, environment.context());
        store = DovuAIModelCatalogStore::create(registry, mainQueue, executor);
        subscription = store->changed().subscribe([this] {
            seen.push_back({store->isSyncing(), store->meta().origin, store->document().catalogVersion,
                            store->discoveredLocalModels().size()});
        });
    }

    std::size_t catalogueRequests() {
        std::size_t count = 0;
        for (const auto& request : environment.transport->requests()) {
            count += request.url == server.url() ? 1 : 0;
        }
        return count;
    }

    testing_support::TemporaryDirectory cache;
    CatalogueServer server;
    testing_support::LocalHttpServer ollama;
    RegistryEnvironment environment;
    platform::ManualMainQueue mainQueue;
    platform::ImmediateExecutor executor;
    std::shared_ptr<DovuAIModelRegistry> registry;
    std::shared_ptr<DovuAIModelCatalogStore> store;
    std::vector<Observed> seen;
    platform::Subscription subscription;
};

} // namespace

TEST_F(DovuAIModelCatalogStoreTest, startsWithTheShippedDocumentAndTheDefaultAddress) {
    EXPECT_EQ(store->document().catalogVersion, "2026.12.1");
    EXPECT_EQ(store->meta(), (DovuAIModelSyncMeta{.sourceUrl = environment.defaultCatalogURL,
                                                  .origin = DovuAICatalogOrigin::bundled}));
    EXPECT_TRUE(store->discoveredLocalModels().empty());
    EXPECT_FALSE(store->isSyncing());
}

TEST_F(DovuAIModelCatalogStoreTest, publishesEachStepInOrderOnTheMainQueue) {
    server.reply({.status = 200, .body = catalogueText("downloaded"), .etag = "\"v1\""});
    bool done = false;
    store->refresh(false, true, [&] { done = true; });
    EXPECT_EQ(seen, (std::vector<Observed>{{true, DovuAICatalogOrigin::bundled, "2026.12.1", 0}}));

    // The work ran on the executor; nothing reaches the store before the main queue runs.
    EXPECT_EQ(seen.size(), 1u);
    mainQueue.drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, (std::vector<Observed>{
                        {true, DovuAICatalogOrigin::bundled, "2026.12.1", 0},
                        {true, DovuAICatalogOrigin::bundled, "2026.12.1", 0},
                        {true, DovuAICatalogOrigin::remote, "downloaded", 0},
                        {true, DovuAICatalogOrigin::remote, "downloaded", 1},
                        {false, DovuAICatalogOrigin::remote, "downloaded", 1},
                    }));
    EXPECT_EQ(store->meta().sourceUrl, server.url());
    EXPECT_EQ(store->discoveredLocalModels()[0].displayName, "Llama 3.2");
}

TEST_F(DovuAIModelCatalogStoreTest, aRefreshWhileOneRunsDoesNothing) {
    server.reply({.status = 200, .body = catalogueText("downloaded")});
    store->refresh(false, true);
    bool secondDone = false;
    store->refresh(true, true, [&] { secondDone = true; });
    EXPECT_TRUE(secondDone);
    mainQueue.drain();
    EXPECT_EQ(catalogueRequests(), 1u);
    EXPECT_EQ(environment.transport->requests().size(), 3u);
    EXPECT_FALSE(store->isSyncing());
}

TEST_F(DovuAIModelCatalogStoreTest, withoutNetworkTheCachedPairIsPublishedTwiceAlike) {
    server.stop();
    store->refresh(false, true);
    mainQueue.drain();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[1], seen[2]);
    EXPECT_EQ(store->meta().origin, DovuAICatalogOrigin::bundled);
    EXPECT_EQ(store->meta().catalogVersion, "2026.12.1");
    EXPECT_EQ(store->discoveredLocalModels().size(), 1u);
}

TEST_F(DovuAIModelCatalogStoreTest, forceWithoutDiscoveryFetchesWithinTheTimeToLiveAndKeepsLocalModels) {
    server.reply({.status = 200, .body = catalogueText("first")});
    store->refresh(false, true);
    mainQueue.drain();
    ASSERT_EQ(store->discoveredLocalModels().size(), 1u);

    server.reply({.status = 200, .body = catalogueText("second")});
    store->refresh(false, false);
    mainQueue.drain();
    EXPECT_EQ(catalogueRequests(), 1u);

    ollama.stop();
    store->refresh(true, false);
    mainQueue.drain();
    EXPECT_EQ(catalogueRequests(), 2u);
    EXPECT_EQ(store->document().catalogVersion, "second");
    EXPECT_EQ(store->discoveredLocalModels().size(), 1u);
}

TEST(DovuAIModelCatalogStoreThreads, aRefreshOnAWorkerKeepsTheUIThreadFreeAndEndsIdle) {
    testing_support::TemporaryDirectory cache;
    RegistryEnvironment environment;
    auto registry = std::make_shared<DovuAIModelRegistry>(cache.path(), std::nullopt, environment.context());
    platform::ManualMainQueue mainQueue;
    platform::ThreadExecutor executor;
    auto store = DovuAIModelCatalogStore::create(registry, mainQueue, executor);
    bool done = false;
    store->refresh(false, false, [&] { done = true; });
    EXPECT_TRUE(store->isSyncing());
    for (int turn = 0; turn < 200 && !done; ++turn) {
        mainQueue.drainWaiting(std::chrono::milliseconds(50));
    }
    executor.waitUntilIdle();
    mainQueue.drain();
    EXPECT_TRUE(done);
    EXPECT_FALSE(store->isSyncing());
    EXPECT_EQ(store->document().catalogVersion, "fallback");
}
