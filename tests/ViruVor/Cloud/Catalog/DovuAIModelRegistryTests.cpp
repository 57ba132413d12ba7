#include "ViruVor/Cloud/Catalog/DovuAIModelRegistry.hpp"

#include "CatalogTestSupport.hpp"

#include <gtest/gtest.h>

using namespace dovu;
using namespace catalog_testing;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class DovuAIModelRegistryTest : public ::testing::Test {
protected:
    DovuAIModelRegistryTest() { environment.defaults[DovuAIModelRegistry::catalogURLDefaultsKey] = server.url(); }

    std::unique_ptr<DovuAIModelRegistry> makeRegistry() {
        return std::make_unique<DovuAIModelRegistry>(cache.path(), std::nullopt, environment.context());
    }

    // A cache as a first download leaves it, checked `checkedAt` with the given ETag.
    void writeCache(const std::string& document, std::optional<std::string> etag, const std::string& checkedAt) {
        platform::AtomicFile::write(cache / "models.json", document).hasValue();
        const DovuAIModelSyncMeta meta{.etag = std::move(etag),
                                       .lastSyncedAt = checkedAt,
                                       .lastCheckedAt = checkedAt,
                                       .sourceUrl = server.url(),
                                       .catalogVersion = "cached",
                                       .origin = DovuAICatalogOrigin::remote};
        platform::AtomicFile::write(cache / "sync-meta.json", meta.toJSON().dump()).hasValue();
    }

    std::string fileText(const char* name) { return platform::AtomicFile::read(cache / name).valueOr(""); }
    std::size_t requestCount() { return environment.transport->requests().size(); }

    testing_support::TemporaryDirectory cache;
    CatalogueServer server;
    RegistryEnvironment environment;
};

} // namespace

TEST_F(DovuAIModelRegistryTest, firstDownloadReplacesTheShippedDocumentAndCachesTheBytesUnchanged) {
    const auto body = catalogueText("2026.12.9");
    server.reply({.status = 200, .body = body, .etag = "\"v1\""});
    auto registry = makeRegistry();
    EXPECT_EQ(registry->loadCurrent().meta.origin, DovuAICatalogOrigin::bundled);

    const auto outcome = registry->syncIfNeeded(false);
    EXPECT_TRUE(outcome.updated);
    EXPECT_EQ(outcome.document.catalogVersion, "2026.12.9");
    EXPECT_EQ(outcome.meta, (DovuAIModelSyncMeta{.etag = "\"v1\"",
                                                 .lastSyncedAt = "2026-12-21T10:00:00Z",
                                                 .lastCheckedAt = "2026-12-21T10:00:00Z",
                                                 .sourceUrl = server.url(),
                                                 .catalogVersion = "2026.12.9",
                                                 .origin = DovuAICatalogOrigin::remote}));
    const auto request = environment.transport->requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.timeout, std::chrono::seconds(8));
    EXPECT_EQ(headerOf(request, "Accept"), "application/json");
    EXPECT_EQ(headerOf(request, "User-Agent"), "ViruVor-AICatalog/1.0");
    EXPECT_FALSE(headerOf(request, "If-None-Match"));

    EXPECT_EQ(fileText("models.json"), body);
    const auto metaText = fileText("sync-meta.json");
    EXPECT_NE(metaText.find('\n'), std::string::npos);
    EXPECT_LT(metaText.find("\"catalogVersion\""), metaText.find("\"etag\""));
    EXPECT_EQ(DovuAIModelSyncMeta::parse(metaText), outcome.meta);
    EXPECT_EQ(registry->loadCurrent().document, outcome.document);

    // A later object starts from the cache, exactly as written.
    environment.now += std::chrono::hours(1);
    const auto reopened = makeRegistry()->loadCurrent();
    EXPECT_EQ(reopened.document, outcome.document);
    EXPECT_EQ(reopened.meta, outcome.meta);
}

TEST_F(DovuAIModelRegistryTest, notModifiedMovesOnlyTheCheckTime) {
    const auto cached = catalogueText("cached");
    writeCache(cached, "\"v1\"", "2026-12-20T00:00:00Z");
    server.reply({.status = 304});
    auto registry = makeRegistry();

    const auto outcome = registry->syncIfNeeded(false);
    EXPECT_FALSE(outcome.updated);
    EXPECT_EQ(headerOf(environment.transport->requests().at(0), "If-None-Match"), "\"v1\"");
    EXPECT_EQ(outcome.document.catalogVersion, "cached");
    EXPECT_EQ(outcome.meta.lastCheckedAt, "2026-12-21T10:00:00Z");
    EXPECT_EQ(outcome.meta.lastSyncedAt, "2026-12-20T00:00:00Z");
    EXPECT_EQ(outcome.meta.etag, "\"v1\"");
    EXPECT_EQ(outcome.meta.origin, DovuAICatalogOrigin::remote);
    EXPECT_EQ(fileText("models.json"), cached);
    EXPECT_EQ(DovuAIModelSyncMeta::parse(fileText("sync-meta.json")), outcome.meta);
    EXPECT_EQ(registry->loadCurrent().meta, outcome.meta);
}

TEST_F(DovuAIModelRegistryTest, aReplyWithoutAnETagKeepsTheStoredOne) {
    writeCache(catalogueText("cached"), "\"v1\"", "2026-12-20T00:00:00Z");
    server.reply({.status = 200, .body = catalogueText("new")});
    auto registry = makeRegistry();
    const auto outcome = registry->syncIfNeeded(false);
    EXPECT_TRUE(outcome.updated);
    EXPECT_EQ(outcome.document.catalogVersion, "new");
    EXPECT_EQ(outcome.meta.etag, "\"v1\"");
    EXPECT_EQ(DovuAIModelSyncMeta::parse(fileText("sync-meta.json")).etag, "\"v1\"");

    // So the next check is conditional on it.
    environment.now += std::chrono::days(2);
    registry->syncIfNeeded(false);
    EXPECT_EQ(headerOf(environment.transport->requests().at(1), "If-None-Match"), "\"v1\"");
}

TEST_F(DovuAIModelRegistryTest, forceAsksUnconditionallyEvenWithinTheTimeToLive) {
    writeCache(catalogueText("cached"), "\"v1\"", "2026-12-21T09:59:00Z");
    server.reply({.status = 200, .body = catalogueText("new"), .etag = "\"v2\""});
    const auto outcome = makeRegistry()->syncIfNeeded(true);
    ASSERT_EQ(requestCount(), 1u);
    EXPECT_FALSE(headerOf(environment.transport->requests()[0], "If-None-Match"));
    EXPECT_EQ(outcome.meta.etag, "\"v2\"");
}

TEST_F(DovuAIModelRegistryTest, checksOnceTheLongerOfTheTimeToLiveAndFiveMinutesHasPassed) {
    struct Case {
        const char* name;
        std::int64_t ttlSeconds;
        std::optional<std::string> lastCheckedAt; // now is 10:00:00
        bool requests;
    };
    const Case cases[] = {
        {"zeroTtlWithinFiveMinutes", 0, "2026-12-21T09:55:01Z", false},
        {"negativeTtlAtFiveMinutes", -5, "2026-12-21T09:55:00Z", true},
        {"shortTtlWithinFiveMinutes", 120, "2026-12-21T09:57:00Z", false},
        {"hourTtlWithinTheHour", 3600, "2026-12-21T09:30:00Z", false},
        {"hourTtlExactlyAnHour", 3600, "2026-12-21T09:00:00Z", true},
        {"neverChecked", 3600, std::nullopt, true},
        {"checkTimeEmpty", 3600, "", true},
        {"checkTimeNotADate", 3600, "yesterday", true},
        {"checkTimeInTheFuture", 3600, "2027-06-01T00:00:00Z", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TemporaryDirectory folder;
        auto document = json::parse(catalogueText("cached"));
        document["ttlSeconds"] = c.ttlSeconds;
        platform::AtomicFile::write(folder / "models.json", document.dump()).hasValue();
        const DovuAIModelSyncMeta meta{.etag = "\"v1\"",
                                       .lastCheckedAt = c.lastCheckedAt,
                                       .sourceUrl = server.url(),
                                       .origin = DovuAICatalogOrigin::remote};
        platform::AtomicFile::write(folder / "sync-meta.json", meta.toJSON().dump()).hasValue();
        server.reply({.status = 304});
        RegistryEnvironment local = environment;
        local.transport = std::make_shared<RecordingTransport>();
        DovuAIModelRegistry registry(folder.path(), std::nullopt, local.context());
        registry.syncIfNeeded(false);
        EXPECT_EQ(local.transport->requests().size(), c.requests ? 1u : 0u);
    }
}

TEST_F(DovuAIModelRegistryTest, aFailedAttemptKeepsTheCacheAndTheCheckTime) {
    struct Case {
        const char* name;
        CatalogueServer::Reply reply;
    };
    const Case cases[] = {
        {"brokenDocument", {.status = 200, .body = R"({"schemaVersion": 1, "models": [)", .etag = "\"bad\""}},
        {"documentWithAFaultyModel",
         {.status = 200,
          .body =
              [] {
                  auto document = json::parse(catalogueText("new"));
                  document["models"][1].erase("id");
                  return document.dump();
              }(),
          .etag = "\"bad\""}},
        {"zeroModels", {.status = 200, .body = catalogueText("empty", false), .etag = "\"bad\""}},
        {"notFound", {.status = 404, .body = "missing"}},
        {"serverError", {.status = 500, .body = catalogueText("new")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cached = catalogueText("cached");
        writeCache(cached, "\"v1\"", "2026-12-20T00:00:00Z");
        const auto metaBefore = fileText("sync-meta.json");
        server.reply(c.reply);
        auto registry = makeRegistry();
        const auto before = registry->loadCurrent();
        const auto outcome = registry->syncIfNeeded(false);
        EXPECT_FALSE(outcome.updated);
        EXPECT_EQ(outcome.document, before.document);
        EXPECT_EQ(outcome.meta, before.meta);
        EXPECT_EQ(fileText("models.json"), cached);
        EXPECT_EQ(fileText("sync-meta.json"), metaBefore);
    }

    // A server that is gone is no different.
    server.stop();
    auto registry = makeRegistry();
    const auto before = registry->loadCurrent();
    const auto outcome = registry->syncIfNeeded(false);
    EXPECT_FALSE(outcome.updated);
    EXPECT_EQ(outcome.meta, before.meta);
}

TEST_F(DovuAIModelRegistryTest, aCacheWithoutItsRecordOrARecordWithoutItsCache) {
    // The document alone: a local copy with no ETag, so the next sync asks unconditionally.
    platform::AtomicFile::write(cache / "models.json", catalogueText("cached")).hasValue();
    const auto alone = makeRegistry()->loadCurrent();
    EXPECT_EQ(alone.meta,
              (DovuAIModelSyncMeta{
                  .sourceUrl = server.url(), .catalogVersion = "cached", .origin = DovuAICatalogOrigin::localCache}));

    // The record beside a document of no models, or beside none: the record and its ETag go.
    for (const bool withDocument : {true, false}) {
        SCOPED_TRACE(withDocument ? "zeroModels" : "noDocument");
        writeCache(catalogueText("empty", false), "\"v1\"", "2026-12-21T09:59:00Z");
        if (!withDocument) {
            fs::remove(cache / "models.json");
        }
        server.reply({.status = 304});
        auto registry = makeRegistry();
        const auto current = registry->loadCurrent();
        EXPECT_EQ(current.meta.origin, DovuAICatalogOrigin::bundled);
        EXPECT_FALSE(current.meta.etag);
        EXPECT_EQ(current.document.catalogVersion, "fallback");
        const auto before = requestCount();
        registry->syncIfNeeded(false);
        EXPECT_FALSE(headerOf(environment.transport->requests().at(before), "If-None-Match"));
    }
}

TEST_F(DovuAIModelRegistryTest, theCacheIsReadOncePerObject) {
    platform::AtomicFile::write(cache / "models.json", catalogueText("first")).hasValue();
    auto registry = makeRegistry();
    EXPECT_EQ(registry->loadCurrent().document.catalogVersion, "first");
    platform::AtomicFile::write(cache / "models.json", catalogueText("second")).hasValue();
    EXPECT_EQ(registry->loadCurrent().document.catalogVersion, "first");
}

TEST_F(DovuAIModelRegistryTest, theShippedDocumentElseTheBuiltInOne) {
    environment.bundledCatalogFile = fs::path(DOVU_TEST_FIXTURES) / "catalog/two-models.json";
    const auto shipped = makeRegistry()->loadCurrent();
    EXPECT_EQ(shipped.document.catalogVersion, "2026.12.1");
    EXPECT_EQ(shipped.meta,
              (DovuAIModelSyncMeta{
                  .sourceUrl = server.url(), .catalogVersion = "2026.12.1", .origin = DovuAICatalogOrigin::bundled}));

    for (const auto& missing : {std::optional<fs::path>(), std::optional(cache / "absent.json")}) {
        environment.bundledCatalogFile = missing;
        const auto builtIn = makeRegistry()->loadCurrent();
        EXPECT_EQ(builtIn.document.schemaVersion, 1);
        EXPECT_EQ(builtIn.document.catalogVersion, "fallback");
        EXPECT_EQ(builtIn.document.updatedAt, "2026-12-21T10:00:00Z");
        EXPECT_EQ(builtIn.document.ttlSeconds, 21600);
        EXPECT_EQ(builtIn.document.source, environment.defaultCatalogURL);
        EXPECT_TRUE(builtIn.document.providers.empty());
        EXPECT_TRUE(builtIn.document.models.empty());
        EXPECT_EQ(builtIn.meta.origin, DovuAICatalogOrigin::bundled);
        EXPECT_EQ(builtIn.meta.catalogVersion, "fallback");
    }
}

TEST(DovuAIModelRegistryResources, theShippedCatalogueDecodesAndListsModels) {
    const auto path =
        fs::path(DOVU_TEST_FIXTURES) / "../../Resources/Bundle" / DovuAIModelRegistry::bundledResourceName;
    const auto document =
        DovuAIModelRegistry::loadBundledFallback(path, "https://unused.invalid", platform::SystemTime{});
    EXPECT_NE(document.catalogVersion, "fallback");
    EXPECT_FALSE(document.models.empty());
    for (const auto& model : document.models) {
        EXPECT_TRUE(document.provider(model.providerId)) << model.id;
    }
}

TEST(DovuAIModelRegistryAddress, takesTheFirstSetAddressAsWritten) {
    const std::string fallback = "https://catalogue.example/api/v1/ai/models.json";
    struct Case {
        const char* name;
        std::optional<std::string> override;
        std::optional<std::string> variable;
        std::optional<std::string> userDefault;
        std::string expected;
    };
    const Case cases[] = {
        {"nothingSet", std::nullopt, std::nullopt, std::nullopt, fallback},
        {"overrideTrimmed", " \thttps://a.example/m.json\n", "https://b.example", std::nullopt,
         "https://a.example/m.json"},
        {"blankOverrideFallsToTheVariable", "   ", "https://b.example/m.json", "https://c.example",
         "https://b.example/m.json"},
        {"userDefaultLast", "", "\n", "https://c.example/m.json", "https://c.example/m.json"},
        {"notAURLIsNotReplaced", std::nullopt, "not a url", "https://c.example/m.json", "not a url"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto address = DovuAIModelRegistry::resolvedCatalogURL(
            c.override,
            [&](const std::string& name) { return name == "RUVAZEVU_AI_MODELS_URL" ? c.variable : std::nullopt; },
            [&](const std::string& key) { return key == "com.ruvazevu.aiModelsURL" ? c.userDefault : std::nullopt; },
            fallback);
        EXPECT_EQ(address, c.expected);
    }
}

// The catalogue names the servers an own API key goes to: it is fetched only over https or from
// this machine, and an address that is no URL fetches nothing rather than the default.
TEST_F(DovuAIModelRegistryTest, aRefusedAddressFetchesNothingAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::string address;
        const char* says;
    };
    const Case cases[] = {
        {"notAURL", "not a url", "is not a URL"},
        {"plainHttpToAnotherMachine", "http://catalogue.example/models.json", "uses http to catalogue.example"},
        {"otherScheme", "ftp://user:passwd@catalogue.example/m.json", "uses ftp to catalogue.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegistryEnvironment local = environment;
        local.transport = std::make_shared<RecordingTransport>();
        local.defaults.clear();
        local.variables["RUVAZEVU_AI_MODELS_URL"] = c.address;
        local.defaultCatalogURL = server.url();
        testing_support::TemporaryDirectory folder;
        DovuAIModelRegistry registry(folder.path(), std::nullopt, local.context());
        EXPECT_EQ(registry.loadCurrent().meta.sourceUrl, c.address);
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_FALSE(registry.syncIfNeeded(true).updated);
        }
        EXPECT_TRUE(local.transport->requests().empty());
        ASSERT_EQ(local.warnings.size(), 1u);
        EXPECT_NE(local.warnings[0].find(c.says), std::string::npos) << local.warnings[0];
        EXPECT_EQ(local.warnings[0].find("passwd"), std::string::npos);
    }
    // Loopback http is this machine's own server.
    environment.defaults.clear();
    environment.variables["RUVAZEVU_AI_MODELS_URL"] = server.url();
    server.reply({.status = 200, .body = catalogueText("local"), .etag = "\"l\""});
    EXPECT_TRUE(makeRegistry()->syncIfNeeded(false).updated);
    EXPECT_TRUE(environment.warnings.empty());
}
