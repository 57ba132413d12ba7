#include "ViruVor/UI/AIAndCreditsViews/DovuAIUnifiedSettingsCard.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "tests/ViruVor/UI/AIAndCreditsViews/AIAndCreditsViewsDemoHost.hpp"
#include "tests/ViruVor/UI/AIAndCreditsViews/AIViewsTestSupport.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace dovu::testing;
using namespace platform::ui;

// A host that keeps the configuration the card writes and answers key saves as told.
struct CardFixture : ::testing::Test {
    DovuAIUnifiedSettingsCard card() {
        DovuAIUnifiedSettingsCard card;
        card.config = config;
        card.onConfigChange = [this](const DovuAIConfig& next) {
            config = next;
            ++configWrites;
        };
        card.hasSavedAPIKey = hasSavedKey;
        card.onSaveAPIKey = [this](const std::string& key) {
            savedKeys.push_back(key);
            return keyStoreWorks;
        };
        card.onClearAPIKey = [this] { return keyStoreWorks; };
        card.accentColor = DovuGlassTokens::accentCyan;
        card.languageOverride = DovuLanguage::en;
        card.credits = credits;
        card.creditsActions = host.actions();
        card.catalog.document = document;
        card.gatewayBaseURL = "https://gateway.example";
        card.uiState = ui;
        card.hostRamGB = 16;
        return card;
    }

    LayoutTree render() { return laidOut(card().body(), {460, 2400}); }

    void tap(const char* id) {
        const auto tree = render();
        const auto target = tree.find(TestId{id});
        ASSERT_TRUE(target) << id;
        ASSERT_TRUE(tree.tap(target.frame().center())) << id;
    }

    CreditsDemoHost host;
    std::shared_ptr<DovuAIUnifiedSettingsUIState> ui = std::make_shared<DovuAIUnifiedSettingsUIState>(host.mainQueue);
    DovuCreditsViewState credits = CreditsDemoHost::signedOut();
    DovuAIModelCatalogDocument document;
    DovuAIConfig config{DovuAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", ""};
    bool hasSavedKey = false;
    bool keyStoreWorks = true;
    std::vector<std::string> savedKeys;
    int configWrites = 0;
};

TEST_F(CardFixture, EmptyCatalogueOffersTheAutoTileOnTheGateway) {
    auto tree = render();
    EXPECT_TRUE(tree.findText("Active: Ruvazevu Auto"));
    EXPECT_TRUE(tree.find(TestId{"tile-ruvazevu/ruvazevu-auto"}));
    EXPECT_FALSE(tree.findText("Fast & Economical"));
    tap("tile-ruvazevu/ruvazevu-auto");
    EXPECT_EQ(config, (DovuAIConfig{DovuAIProvider::ruvazevuCredits, "https://gateway.example/v1/ai/chat/completions",
                                    "ruvazevu-auto"}));
    EXPECT_TRUE(render().findText("Active: Ruvazevu Auto (Smart Cost Router)"));
}

TEST_F(CardFixture, QuickPickTextsTakeUpToTwoLines) {
    document.models = {cloudModel("openai/gpt-5-mini", "openai", "gpt-5-mini", "GPT-5 mini")};
    const auto tree = render();
    for (const char* text : {"Not sure which to pick? Auto selects the best model for each task.",
                             "Picks fast models for simple tasks and strong models for complex ones.",
                             "Great for summaries, quick answers, and everyday tasks."}) {
        SCOPED_TRACE(text);
        const auto node = tree.findText(text);
        ASSERT_TRUE(node);
        EXPECT_EQ(node.textLayout()->lines.size(), 2u);
    }
}

TEST_F(CardFixture, AnotherVendorsRowWaitsBeforeTheSavedKeyMovesHost) {
    document.providers = {
        providerSpec("groq", "openai-compatible", "https://api.groq.example/openai/v1", "/chat/completions"),
        providerSpec("anthropic", "anthropic-messages", "https://api.anthropic.example/v1", "/messages"),
    };
    document.models = {cloudModel("groq/llama-70b", "groq", "llama-70b", "Llama 70B"),
                       cloudModel("anthropic/claude", "anthropic", "claude", "Claude")};
    config = {DovuAIProvider::openAI, DovuAIProvider::openAIEndpoint, "gpt-4o-mini"};
    hasSavedKey = true;
    tap("all-models");
    // Every provider's rows are listed; one that speaks another protocol goes to the key's own host.
    tap("row-anthropic/claude");
    EXPECT_EQ(config, (DovuAIConfig{DovuAIProvider::openAI, DovuAIProvider::openAIEndpoint, "claude"}));
    EXPECT_FALSE(render().find(TestId{"host-confirmation"}));
    configWrites = 0;

    tap("row-groq/llama-70b");
    EXPECT_EQ(configWrites, 0);
    EXPECT_TRUE(render().findText("Send your saved API key to api.groq.example?"));
    tap("keep-host");
    EXPECT_EQ(configWrites, 0);
    EXPECT_EQ(config.endpointURL, DovuAIProvider::openAIEndpoint);

    tap("row-groq/llama-70b");
    tap("confirm-host");
    EXPECT_EQ(config.endpointURL, "https://api.groq.example/openai/v1/chat/completions");
    EXPECT_FALSE(render().find(TestId{"host-confirmation"}));
}

TEST_F(CardFixture, KeyFeedbackFollowsTheHostsAnswer) {
    tap("own-key");
    tap("provider-openAI");
    EXPECT_EQ(config.model, "gpt-4o-mini");
    EXPECT_EQ(ui->selectedCategory, DovuAIModelFilterCategory::cloud);

    keyStoreWorks = false;
    ui->update([](auto& state) { state.apiKey.input = " sk-test \n"; });
    tap("save-key");
    EXPECT_EQ(savedKeys, std::vector<std::string>{"sk-test"});
    auto tree = render();
    EXPECT_EQ(tree.find(TestId{"key-feedback"}).text(), "The API key could not be saved.");
    EXPECT_EQ(tree.find(TestId{"key-feedback"}).foregroundColor(), DovuGlassTokens::danger);

    keyStoreWorks = true;
    tap("save-key");
    EXPECT_EQ(render().find(TestId{"key-feedback"}).text(), "API key saved.");
    EXPECT_TRUE(ui->apiKey.input.empty());
}

TEST_F(CardFixture, ConnectedAccountShowsBalanceAndSpending) {
    credits = CreditsDemoHost::connected();
    credits.profile->availableMicros = 12'345'678;
    credits.profile->creditUnitMicros = 10'000;
    credits.channel = DovuDistributionChannel::appStore;
    const auto tree = render();
    EXPECT_TRUE(tree.findText("1,235 cr"));
    EXPECT_TRUE(tree.findText("≈ $12.35"));
    EXPECT_FALSE(tree.findText("Spending ↗"));
    EXPECT_TRUE(tree.findText("Notes Spending"));
}

TEST_F(CardFixture, LooksLikeItsGolden) {
    document.models = {cloudModel("openai/gpt-5-mini", "openai", "gpt-5-mini", "GPT-5 mini")};
    config = {DovuAIProvider::ruvazevuCredits, "https://gateway.example/v1/ai/chat/completions", "ruvazevu-auto"};
    dovu::test::expectMatchesGolden(
        card().body().frame(Width{460}).padding(10).background(Rectangle().fill(Color::rgb8(18, 21, 40))), {480, 516},
        "ai-credits-card");
}

} // namespace
} // namespace dovu
