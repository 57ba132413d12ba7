#include "ViruVor/Cloud/Catalog/DovuAILocalModelDiscovery.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelRegistry.hpp"

#include "CatalogTestSupport.hpp"
#include "support/Deadline.hpp"

#include <gtest/gtest.h>

#include <atomic>

using namespace dovu;
using namespace catalog_testing;
using nlohmann::json;

namespace {

DovuAIModelCatalogDocument catalogue() {
    return DovuAIModelCatalogDocument::parse(fixtureText("two-models.json"));
}

// A local model server answering one listing path with a fixed reply.
class ListingServer {
public:
    ListingServer(const char* path, int status, std::string body) {
        m_http.server().Get(path, [this, status, body](const httplib::Request&, httplib::Response& response) {
            ++m_hits;
            response.status = status;
            response.set_content(body, "application/json");
        });
        m_http.start();
    }
    std::string url(const std::string& path = "") const { return m_http.url(path); }
    int hits() const { return m_hits; }

private:
    testing_support::LocalHttpServer m_http;
    std::atomic<int> m_hits{0};
};

// A loopback port nothing listens on.
std::string closedAddress() {
    testing_support::LocalHttpServer probe;
    probe.start();
    const auto address = probe.url();
    probe.stop();
    return address;
}

} // namespace

TEST(DovuAILocalModelDiscovery, readsOllamaListingsLeniently) {
    const auto models = DovuAILocalModelDiscovery::ollamaModels(R"({"models": [
        {"name": "llama3.2", "size": 2019393189, "digest": "x"},
        {"size": 5},
        {"name": ""},
        {"name": 7},
        {"name": "llama-small", "size": "12"},
        {"name": "mystery:7b", "size": 4.5}
    ]})",
                                                                catalogue());
    ASSERT_EQ(models.size(), 3u);
    // "ollama/llama3.2" is a catalogue id.
    EXPECT_EQ(models[0].id, "ollama/llama3.2");
    EXPECT_EQ(models[0].providerId, "ollama");
    EXPECT_EQ(models[0].apiModelId, "llama3.2");
    EXPECT_EQ(models[0].displayName, "Llama 3.2");
    EXPECT_EQ(models[0].sizeBytes, 2019393189);
    ASSERT_TRUE(models[0].catalogMatch);
    EXPECT_EQ(models[0].catalogMatch->id, "ollama/llama3.2");
    // The bare name is an alias of a catalogue model; a size as text is no size.
    EXPECT_EQ(models[1].catalogMatch->id, "ollama/llama3.2");
    EXPECT_EQ(models[1].displayName, "Llama 3.2");
    EXPECT_FALSE(models[1].sizeBytes);
    // Unknown to the catalogue; a fractional size is no size either.
    EXPECT_EQ(models[2].displayName, "mystery:7b (Ollama)");
    EXPECT_FALSE(models[2].catalogMatch);
    EXPECT_FALSE(models[2].sizeBytes);
}

TEST(DovuAILocalModelDiscovery, readsLmStudioListingsWithoutSizes) {
    const auto models = DovuAILocalModelDiscovery::lmStudioModels(
        R"({"object": "list", "data": [{"id": "gpt-4o-mini", "object": "model"}, {"id": ""}, {"id": "qwen"}]})",
        catalogue());
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].id, "lmstudio/gpt-4o-mini");
    EXPECT_EQ(models[0].providerId, "lmstudio");
    EXPECT_EQ(models[0].displayName, "GPT small");
    EXPECT_FALSE(models[0].sizeBytes);
    EXPECT_EQ(models[1].displayName, "qwen (LM Studio)");
}

TEST(DovuAILocalModelDiscovery, aReplyThatIsNotTheListingGivesNothing) {
    const char* replies[] = {"",
                             "not json",
                             "[]",
                             R"({"models": {}})",
                             R"({"models": [1, {"name": "a"}]})",
                             R"({"data": []})",
                             R"({"models": []})"};
    for (const auto* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_TRUE(DovuAILocalModelDiscovery::ollamaModels(reply, catalogue()).empty());
    }
    EXPECT_TRUE(DovuAILocalModelDiscovery::lmStudioModels(R"({"models": [{"id": "a"}]})", catalogue()).empty());
}

TEST(DovuAILocalModelDiscovery, listingAddressesDropSlashesAtBothEnds) {
    EXPECT_EQ(DovuAILocalModelDiscovery::listingURL("http://127.0.0.1:11434/", "/api/tags"),
              "http://127.0.0.1:11434/api/tags");
    EXPECT_EQ(DovuAILocalModelDiscovery::listingURL("http://127.0.0.1:1234/v1//", "/models"),
              "http://127.0.0.1:1234/v1/models");
    EXPECT_FALSE(DovuAILocalModelDiscovery::listingURL("not a url", "/models"));
}

TEST(DovuAILocalModelDiscovery, asksBothServersInTurnAndKeepsTheirOrder) {
    ListingServer ollama("/api/tags", 200, R"({"models": [{"name": "qwen", "size": 1}, {"name": "llama3.2"}]})");
    ListingServer lmStudio("/v1/models", 200, R"({"data": [{"id": "qwen"}]})");
    RegistryEnvironment environment;
    testing_support::TemporaryDirectory cache;
    DovuAIModelRegistry registry(cache.path(), std::nullopt, environment.context());

    const auto models = registry.discoverLocalModels(ollama.url("/"), lmStudio.url("/v1/"));
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0].id, "ollama/qwen");
    EXPECT_EQ(models[1].id, "ollama/llama3.2");
    EXPECT_EQ(models[2].id, "lmstudio/qwen");
    const auto requests = environment.transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, ollama.url("/api/tags"));
    EXPECT_EQ(requests[1].url, lmStudio.url("/v1/models"));
    EXPECT_EQ(requests[0].timeout, std::chrono::milliseconds(1400));
    EXPECT_TRUE(requests[0].headers.empty());
    // Discovery writes nothing.
    EXPECT_TRUE(std::filesystem::is_empty(cache.path()));
}

TEST(DovuAILocalModelDiscovery, eachServerIsJudgedAlone) {
    ListingServer ollama("/api/tags", 200, R"({"models": [{"name": "qwen"}]})");
    ListingServer emptyOllama("/api/tags", 200, R"({"models": []})");
    ListingServer lmStudio("/models", 200, R"({"data": [{"id": "qwen"}]})");
    ListingServer missingLmStudio("/elsewhere", 200, "{}");
    RegistryEnvironment environment;
    testing_support::TemporaryDirectory cache;
    DovuAIModelRegistry registry(cache.path(), std::nullopt, environment.context());

    const auto lmStudioAnswers404 = registry.discoverLocalModels(ollama.url(), missingLmStudio.url());
    ASSERT_EQ(lmStudioAnswers404.size(), 1u);
    EXPECT_EQ(lmStudioAnswers404[0].id, "ollama/qwen");

    const auto ollamaEmpty = registry.discoverLocalModels(emptyOllama.url(), lmStudio.url());
    ASSERT_EQ(ollamaEmpty.size(), 1u);
    EXPECT_EQ(ollamaEmpty[0].id, "lmstudio/qwen");

    const auto ollamaNotAURL = registry.discoverLocalModels("::", lmStudio.url());
    EXPECT_EQ(ollamaNotAURL.size(), 1u);

    const auto bothDown = testing_support::withinDeadline(
        std::chrono::seconds(10), [&] { return registry.discoverLocalModels(closedAddress(), closedAddress()); });
    EXPECT_TRUE(bothDown.empty());
}

TEST(DovuAILocalModelDiscovery, aSilentServerCostsAtMostItsTimeOut) {
    testing_support::LocalHttpServer silent;
    silent.server().Get("/api/tags", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        response.set_content(R"({"models": [{"name": "late"}]})", "application/json");
    });
    silent.start();
    RegistryEnvironment environment;
    testing_support::TemporaryDirectory cache;
    DovuAIModelRegistry registry(cache.path(), std::nullopt, environment.context());
    const auto models = testing_support::withinDeadline(
        std::chrono::seconds(10), [&] { return registry.discoverLocalModels(silent.url(), "not a url"); });
    EXPECT_TRUE(models.empty());
}
