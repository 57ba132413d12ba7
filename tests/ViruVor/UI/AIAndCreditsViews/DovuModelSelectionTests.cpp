#include "ViruVor/UI/AIAndCreditsViews/DovuModelSelection.hpp"

#include "ViruVor/UI/AIAndCreditsViews/DovuUnifiedCatalogBuilder.hpp"
#include "tests/ViruVor/UI/AIAndCreditsViews/AIViewsTestSupport.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace dovu::testing;
using Kind = DovuModelSelectionOutcome::Kind;

constexpr const char* gateway = "https://gateway.example/";

struct SelectionFixture : ::testing::Test {
    SelectionFixture() {
        document.providers = {
            providerSpec("openai", "openai-compatible", "https://api.openai.com/v1/", "/chat/completions"),
            providerSpec("groq", "openai-compatible", "https://api.groq.example/openai/v1", "/chat/completions"),
            providerSpec("anthropic", "anthropic-messages", "https://api.anthropic.example/v1", "/messages"),
            providerSpec("lmstudio", "openai-compatible", "", ""),
        };
        document.models = {
            cloudModel("openai/gpt-5-mini", "openai", "gpt-5-mini", "GPT-5 mini"),
            cloudModel("groq/llama-70b", "groq", "llama-70b", "Llama 70B"),
            cloudModel("anthropic/claude-sonnet-4-5", "anthropic", "claude-sonnet-4-5", "Claude Sonnet"),
            cloudModel("mystery/model", "mystery", "mystery-1", "Mystery"),
            localModel("ollama/qwen3:8b", "qwen3-8b", "Qwen3", "qwen3:8b"),
        };
        rows = DovuUnifiedCatalogBuilder::buildRows(document, {discovered("lmstudio", "phi-4")}, DovuLanguage::en, 32);
    }

    const DovuUnifiedModelRowItem& row(std::string_view id) const {
        for (const auto& candidate : rows) {
            if (candidate.id == id) {
                return candidate;
            }
        }
        ADD_FAILURE() << id;
        return rows.front();
    }

    DovuAIModelCatalogDocument document;
    std::vector<DovuUnifiedModelRowItem> rows;
};

TEST_F(SelectionFixture, SelectsByModelIdOrTagIgnoringCaseAndBlanks) {
    EXPECT_TRUE(DovuModelSelection::isRowSelected(row("openai/gpt-5-mini"), "  GPT-5-Mini\n"));
    EXPECT_TRUE(DovuModelSelection::isRowSelected(row("openai/gpt-5-mini"), "OpenAI/gpt-5-mini"));
    EXPECT_TRUE(DovuModelSelection::isRowSelected(row("ollama/qwen3:8b"), "qwen3:8b"));
    EXPECT_FALSE(DovuModelSelection::isRowSelected(row("openai/gpt-5-mini"), "gpt-5"));
    EXPECT_EQ(DovuModelSelection::activeModelName(rows, "QWEN3:8B"), "Qwen3");
    EXPECT_EQ(DovuModelSelection::activeModelName(rows, "custom-model"), "custom-model");
    EXPECT_EQ(DovuModelSelection::activeModelName(rows, ""), "Ruvazevu Auto");
}

TEST_F(SelectionFixture, QuickPicksFollowTheirCandidateLists) {
    const auto picks = DovuModelSelection::quickPicks(rows);
    ASSERT_TRUE(picks.automatic && picks.fastAndEconomical && picks.mostCapable && picks.freeLocal);
    EXPECT_EQ(picks.automatic->id, "ruvazevu/ruvazevu-auto");
    EXPECT_EQ(picks.fastAndEconomical->id, "openai/gpt-5-mini");
    EXPECT_EQ(picks.mostCapable->id, "anthropic/claude-sonnet-4-5");
    EXPECT_EQ(picks.freeLocal->id, "lmstudio/phi-4") << "an installed local row wins over the candidates";

    const auto bare = DovuModelSelection::quickPicks(DovuUnifiedCatalogBuilder::buildRows({}, {}, DovuLanguage::en, 8));
    EXPECT_TRUE(bare.automatic);
    EXPECT_FALSE(bare.fastAndEconomical || bare.mostCapable || bare.freeLocal);
}

TEST_F(SelectionFixture, ChoosingARowGivesTheConfigurationOfItsProvider) {
    const DovuAIConfig credits{DovuAIProvider::ruvazevuCredits, "https://gateway.example/v1/ai/chat/completions",
                               "ruvazevu-auto"};
    const DovuAIConfig ownKey{DovuAIProvider::openAI, DovuAIProvider::openAIEndpoint, "gpt-4o-mini"};
    const DovuAIConfig ollama{DovuAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2"};
    struct Case {
        const char* name;
        const char* rowId;
        DovuAIConfig current;
        DovuModelSelectionOutcome expected;
    };
    const Case cases[] = {
        {"managed row",
         "ruvazevu/ruvazevu-agent-pro",
         ownKey,
         {Kind::apply,
          {DovuAIProvider::ruvazevuCredits, "https://gateway.example/v1/ai/chat/completions", "ruvazevu-agent-pro"}}},
        {"ollama row sends its tag",
         "ollama/qwen3:8b",
         credits,
         {Kind::apply, {DovuAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "qwen3:8b"}}},
        {"lm studio row without a base address",
         "lmstudio/phi-4",
         ollama,
         {Kind::apply, {DovuAIProvider::openAI, "http://127.0.0.1:1234/v1/chat/completions", "phi-4"}}},
        {"cloud row on the gateway keeps the gateway",
         "groq/llama-70b",
         credits,
         {Kind::apply,
          {DovuAIProvider::ruvazevuCredits, "https://gateway.example/v1/ai/chat/completions", "groq/llama-70b"}}},
        {"cloud row on the same host",
         "openai/gpt-5-mini",
         ownKey,
         {Kind::apply, {DovuAIProvider::openAI, "https://api.openai.com/v1/chat/completions", "gpt-5-mini"}}},
        {"row without a provider entry",
         "mystery/model",
         ollama,
         {Kind::apply, {DovuAIProvider::openAI, DovuAIProvider::openAIEndpoint, "mystery-1"}}},
        {"another vendor's host waits for confirmation",
         "groq/llama-70b",
         ownKey,
         {Kind::confirmHost,
          {DovuAIProvider::openAI, "https://api.groq.example/openai/v1/chat/completions", "llama-70b"}}},
        {"a loopback server is another host too",
         "lmstudio/phi-4",
         ownKey,
         {Kind::confirmHost, {DovuAIProvider::openAI, "http://127.0.0.1:1234/v1/chat/completions", "phi-4"}}},
        {"provider of another protocol goes to OpenAI's endpoint",
         "anthropic/claude-sonnet-4-5",
         ownKey,
         {Kind::apply, {DovuAIProvider::openAI, DovuAIProvider::openAIEndpoint, "claude-sonnet-4-5"}}},
        {"the same from a local model",
         "anthropic/claude-sonnet-4-5",
         ollama,
         {Kind::apply, {DovuAIProvider::openAI, DovuAIProvider::openAIEndpoint, "claude-sonnet-4-5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DovuModelSelection::select(row(c.rowId), c.current, document, gateway, true), c.expected);
    }
}

TEST_F(SelectionFixture, WithoutASavedKeyNoConfirmationIsNeeded) {
    const DovuAIConfig ownKey{DovuAIProvider::openAI, DovuAIProvider::openAIEndpoint, "gpt-4o-mini"};
    const auto outcome = DovuModelSelection::select(row("groq/llama-70b"), ownKey, document, gateway, false);
    EXPECT_EQ(outcome.kind, Kind::apply);
}

} // namespace
} // namespace dovu
