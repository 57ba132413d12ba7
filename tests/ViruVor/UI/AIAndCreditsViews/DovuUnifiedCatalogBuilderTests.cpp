#include "ViruVor/UI/AIAndCreditsViews/DovuUnifiedCatalogBuilder.hpp"

#include "tests/ViruVor/UI/AIAndCreditsViews/AIViewsTestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace dovu {
namespace {

using namespace dovu::testing;

std::vector<std::string> ids(const std::vector<DovuUnifiedModelRowItem>& rows) {
    std::vector<std::string> result;
    for (const auto& row : rows) {
        result.push_back(row.id);
    }
    return result;
}

const DovuUnifiedModelRowItem& rowWithId(const std::vector<DovuUnifiedModelRowItem>& rows, std::string_view id) {
    const auto found = std::find_if(rows.begin(), rows.end(), [id](const auto& row) { return row.id == id; });
    EXPECT_NE(found, rows.end()) << id;
    return *found;
}

TEST(DovuUnifiedCatalogBuilder, EmptyCatalogueGivesTheManagedRowsWithTheirFallbacks) {
    const auto rows = DovuUnifiedCatalogBuilder::buildRows({}, {}, DovuLanguage::tr, 16);
    ASSERT_EQ(ids(rows), (std::vector<std::string>{"ruvazevu/ruvazevu-auto", "ruvazevu/ruvazevu-agent-pro",
                                                   "ruvazevu/ruvazevu-doc-fast"}));
    EXPECT_EQ(rows[0].displayName, "Ruvazevu Auto (Akıllı Maliyet Yönlendirici)");
    EXPECT_TRUE(rows[0].isManagedAutoRouter);
    EXPECT_FALSE(rows[1].isManagedAutoRouter);
    EXPECT_EQ(rows[1].displayName, "Ruvazevu Agent Pro");
    EXPECT_EQ(rows[2].contextWindow, 128000);
    EXPECT_FALSE(rows[2].supportsReasoning);
    EXPECT_TRUE(rows[2].supportsTools);
    EXPECT_EQ(rows[2].ramFit, DovuAIRamFit::cloud);
}

TEST(DovuUnifiedCatalogBuilder, ManagedRowsTakeCapabilitiesButNotNamesFromTheCatalogue) {
    DovuAIModelCatalogDocument document;
    auto agent = cloudModel("ruvazevu/agent", "Ruvazevu", "RUVAZEVU-AGENT-PRO", "Catalogue Name", -50);
    agent.contextWindow = 64000;
    agent.capabilities.toolCalling = false;
    agent.pricing = DovuAIModelPricing{"USD", 1.0, 2.0};
    auto router = cloudModel("ruvazevu/auto", "ruvazevu", "ruvazevu-auto", "Router");
    router.pricing = DovuAIModelPricing{"USD", 3.0, 4.0};
    document.models = {agent, router};

    const auto rows = DovuUnifiedCatalogBuilder::buildRows(document, {}, DovuLanguage::en, 16);
    ASSERT_EQ(rows.size(), 3u) << "catalogue entries of managed models are not listed twice";
    const auto& agentRow = rowWithId(rows, "ruvazevu/ruvazevu-agent-pro");
    EXPECT_EQ(agentRow.displayName, "Ruvazevu Agent Pro");
    EXPECT_EQ(agentRow.contextWindow, 64000);
    EXPECT_FALSE(agentRow.supportsTools);
    EXPECT_EQ(agentRow.pricing, agent.pricing);
    EXPECT_EQ(agentRow.sortPriority, 1);
    EXPECT_EQ(rowWithId(rows, "ruvazevu/ruvazevu-auto").pricing, std::nullopt) << "the router is never priced";
}

TEST(DovuUnifiedCatalogBuilder, DeDuplicatesAndMarksInstalledModels) {
    DovuAIModelCatalogDocument document;
    const auto qwen = localModel("ollama/qwen3:8b", "qwen3:8b", "Qwen3 8B", "qwen3:8b", 3);
    const auto gemma = localModel("ollama/gemma", "gemma-x", "Gemma", "gemma3:12b", 4);
    const auto llama = localModel("ollama/llama", "llama3.2", "Llama", std::nullopt, 5);
    document.models = {qwen, gemma, llama, cloudModel("openai/gpt-5", "openai", "gpt-5", "GPT-5"),
                       cloudModel("openai/gpt-5-dup", "OpenAI", "GPT-5", "Duplicate")};
    const std::vector<DovuAIDiscoveredLocalModel> local{
        discovered("ollama", "qwen3:8b", qwen, 5'000'000'000),                    // matched by catalogue id
        discovered("ollama", "gemma3:12b"),                                       // matched by the Ollama tag
        discovered("ollama", "llama3.2", cloudModel("elsewhere", "x", "y", "z")), // by provider and model
        discovered("lmstudio", "phi-4", std::nullopt, 42),                        // unknown to the catalogue
        discovered("LMStudio", "PHI-4"),                                          // the same key again
    };

    const auto rows = DovuUnifiedCatalogBuilder::buildRows(document, local, DovuLanguage::en, 12);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.apiModelId == "gpt-5"; }), 1);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.id == "ollama/gemma3:12b"; }), 1)
        << "a discovered model without a catalogue match keeps its own row";
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.isLocal; }), 5)
        << "the second PHI-4 shares the first one's key";

    const auto& phi = rowWithId(rows, "lmstudio/phi-4");
    EXPECT_EQ(phi.vendor, "LM Studio");
    EXPECT_EQ(phi.sortPriority, 13);
    EXPECT_EQ(phi.localSizeBytes, 42);
    EXPECT_EQ(phi.ollamaTag, std::nullopt);
    EXPECT_EQ(phi.summaryText, "Installed locally on this Mac (lmstudio). 100% offline.");

    const auto& qwenRow = rowWithId(rows, "ollama/qwen3:8b");
    EXPECT_TRUE(qwenRow.isInstalledLocally);
    EXPECT_EQ(qwenRow.localSizeBytes, 5'000'000'000);
    EXPECT_EQ(qwenRow.sortPriority, 23);
    EXPECT_EQ(qwenRow.ramFit, DovuAIRamFit::tight);
    EXPECT_EQ(qwenRow.tags.back(), "family-qwen3:8b");
    EXPECT_TRUE(rowWithId(rows, "ollama/gemma").isInstalledLocally);
    EXPECT_TRUE(rowWithId(rows, "ollama/llama").isInstalledLocally);
}

TEST(DovuUnifiedCatalogBuilder, SortsByBandThenByNameIgnoringCase) {
    DovuAIModelCatalogDocument document;
    document.models = {
        cloudModel("b/zeta", "b", "zeta", "zeta"),      cloudModel("a/alpha", "a", "alpha", "Alpha"),
        cloudModel("c/beta", "c", "beta", "beta"),      localModel("ollama/big", "big", "Big Local", "big:70b", -150),
        cloudModel("d/late", "d", "late", "Late", 150),
    };
    const auto rows =
        DovuUnifiedCatalogBuilder::buildRows(document, {discovered("ollama", "mini")}, DovuLanguage::en, 64);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"ruvazevu/ruvazevu-auto", "ruvazevu/ruvazevu-agent-pro",
                                                   "ruvazevu/ruvazevu-doc-fast", "ollama/mini", "ollama/big", "a/alpha",
                                                   "c/beta", "b/zeta", "d/late"}));
}

TEST(DovuUnifiedModelRowItem, MatchesCategoryAndQuery) {
    DovuUnifiedModelRowItem row;
    row.displayName = "Claude Sonnet";
    row.apiModelId = "claude-sonnet-4-5";
    row.vendor = "Anthropic";
    row.providerId = "anthropic";
    row.summaryText = "Balanced model";
    row.tags = {"Coding"};
    row.supportsVision = true;
    struct Case {
        DovuAIModelFilterCategory category;
        const char* query;
        bool expected;
    };
    const Case cases[] = {
        {DovuAIModelFilterCategory::all, "", true},          {DovuAIModelFilterCategory::all, "  \n", true},
        {DovuAIModelFilterCategory::all, " SONNET ", true},  {DovuAIModelFilterCategory::all, "4-5", true},
        {DovuAIModelFilterCategory::all, "anthropic", true}, {DovuAIModelFilterCategory::all, "balanced", true},
        {DovuAIModelFilterCategory::all, "coding", true},    {DovuAIModelFilterCategory::all, "gemini", false},
        {DovuAIModelFilterCategory::cloud, "", true},        {DovuAIModelFilterCategory::vision, "claude", true},
        {DovuAIModelFilterCategory::local, "", false},       {DovuAIModelFilterCategory::installed, "", false},
        {DovuAIModelFilterCategory::reasoning, "", false},   {DovuAIModelFilterCategory::ruvazevu, "claude", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category.rawValue()) + " / " + c.query);
        EXPECT_EQ(row.matches(c.category, c.query), c.expected);
    }
}

TEST(DovuAIModelFilterCategory, ReadsRawValuesExactlyAndTitlesByLanguage) {
    for (const auto category : DovuAIModelFilterCategory::allCases()) {
        EXPECT_EQ(DovuAIModelFilterCategory::fromRawValue(category.rawValue()), category);
    }
    EXPECT_EQ(DovuAIModelFilterCategory::fromRawValue("All"), std::nullopt);
    EXPECT_EQ(DovuAIModelFilterCategory(DovuAIModelFilterCategory::reasoning).title(DovuLanguage::tr), "Akıl Yürütme");
    EXPECT_EQ(DovuAIModelFilterCategory(DovuAIModelFilterCategory::ruvazevu).title(DovuLanguage::tr), "Ruvazevu");
}

} // namespace
} // namespace dovu

namespace dovu {
namespace {

TEST(DovuUnifiedModelRowItem, TierLabelByKindThenInputPrice) {
    struct Case {
        const char* name;
        bool local;
        bool router;
        std::optional<DovuAIModelPricing> pricing;
        const char* expected;
    };
    const auto priced = [](std::optional<double> input, std::optional<double> output) {
        return DovuAIModelPricing{"USD", input, output};
    };
    const Case cases[] = {
        {"local", true, false, priced(9, 9), "Free · Local"},
        {"router", false, true, std::nullopt, "Smart · Economical"},
        {"no pricing", false, false, std::nullopt, "Credits / API"},
        {"zero prices", false, false, priced(0, std::nullopt), "Free"},
        {"output only", false, false, priced(std::nullopt, 2), "Very Economical"},
        {"free input paid output", false, false, priced(0, 2), "Very Economical"},
        {"0.35", false, false, priced(0.35, 1), "Very Economical"},
        {"1.25", false, false, priced(1.25, 1), "Economical"},
        {"4", false, false, priced(4, 1), "Standard"},
        {"above 4", false, false, priced(4.01, 1), "Premium"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DovuUnifiedModelRowItem row;
        row.isLocal = c.local;
        row.isManagedAutoRouter = c.router;
        row.pricing = c.pricing;
        EXPECT_EQ(row.tierLabel(DovuLanguage::en), c.expected);
    }
}

} // namespace
} // namespace dovu
