#include "ViruVor/Cloud/AI/DovuAIClient.hpp"
#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"

#include "Platform/Core/Network/HttpTransport.hpp"

#include <gtest/gtest.h>

using namespace dovu;
using Kind = DovuAIClientError::Kind;

TEST(DovuAIConfig, defaultsAndStrictCoding) {
    const auto openAI = DovuAIConfig::make(DovuAIProvider::openAI, std::string());
    EXPECT_EQ(openAI.endpointURL, "");
    EXPECT_EQ(openAI.model, "gpt-4o-mini");
    EXPECT_EQ(DovuAIConfig::make(DovuAIProvider::ollamaLocal).endpointURL, "http://127.0.0.1:11434/api/chat");
    EXPECT_TRUE(DovuAIConfig::make(DovuAIProvider::ruvazevuCredits).endpointURL.ends_with("/v1/ai/chat/completions"));
    EXPECT_EQ(DovuAIConfig::fromJSON(openAI.toJSON()), openAI);
    EXPECT_THROW(DovuAIConfig::fromJSON(nlohmann::json::parse(R"({"provider":"openAI","endpointURL":"x"})")),
                 DovuJsonDecodingError);
    EXPECT_THROW(
        DovuAIConfig::fromJSON(nlohmann::json::parse(R"({"provider":"OpenAI","endpointURL":"x","model":"m"})")),
        DovuJsonDecodingError);
    EXPECT_FALSE(DovuAIProvider::fromRawValue("OLLAMALOCAL"));
}

TEST(DovuAIClientError, messagesNameTheAppAndTheDetail) {
    const auto blank = DovuAIClientError::appBudgetExceeded(" ", " ").localizedDescription(DovuLanguage::en);
    EXPECT_TRUE(blank.starts_with("This app reached its Ruvazevu credit spending limit."));
    EXPECT_EQ(blank.find('('), std::string::npos);
    const auto named =
        DovuAIClientError::appBudgetExceeded("  Notes ", " daily cap ").localizedDescription(DovuLanguage::tr);
    EXPECT_TRUE(named.starts_with("Notes için belirlediğiniz"));
    EXPECT_TRUE(named.ends_with(" (daily cap)"));
    EXPECT_EQ(DovuAIClientError::httpError(500, "").localizedDescription(DovuLanguage::tr), "HTTP 500: ");
    EXPECT_EQ(DovuAIClientError::of(Kind::invalidEndpoint).localizedDescription(DovuLanguage::tr),
              "Geçersiz AI uç noktası adresi.");
}

TEST(DovuAIClient, parseHTTPErrorTable) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        DovuAIClientError expected;
    };
    const std::string page = "  " + std::string(400, 'x') + "  ";
    const Case cases[] = {
        {"budgetCodeInCapitals", 402, R"({"error":{"code":"APP_BUDGET_EXCEEDED","app":"Notes","message":"cap"}})",
         DovuAIClientError::appBudgetExceeded("Notes", "cap")},
        {"budgetInPlainBody", 402, "Error: App_Budget_Exceeded!", DovuAIClientError::appBudgetExceeded({}, {})},
        {"other402", 402, R"({"message":"top","error":{"message":"nested"}})",
         DovuAIClientError::insufficientCredits("top")},
        {"typeOnly", 429, R"({"error":{"type":"rate_limited"}})", DovuAIClientError::httpError(429, "rate_limited")},
        {"emptyBody", 404, "", DovuAIClientError::httpError(404, "")},
        {"longPageCut", 500, page, DovuAIClientError::httpError(500, std::string(300, 'x'))},
        {"topLevelErrorTextWins", 400, R"({"error":"bad","code":"other"})", DovuAIClientError::httpError(400, "bad")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DovuAIClient::parseHTTPError(c.status, c.body), c.expected);
    }
}

TEST(DovuAIClient, billingBalanceBodyWinsFigureByFigure) {
    platform::HttpResponse response;
    response.headers = {{"x-zizivo-available-usd", "3"}, {"X-Zizivo-Credits-Available", "77"}};
    struct Case {
        const char* name;
        const char* body;
        DovuBillingBalance expected;
    };
    const Case cases[] = {
        {"trimmedTextWins", R"({"ruvazevu_billing":{"available_usd":" 12.50 "}})", {12.5, 77}},
        {"microsWhenNoDollars", R"({"ruvazevu_billing":{"available_micros":2500000}})", {2.5, 77}},
        {"badDollarsFallBack", R"({"ruvazevu_billing":{"available_usd":"inf","credits_available":5}})", {3, 5}},
        {"billingNotAnObject", R"({"ruvazevu_billing":7})", {3, 77}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto object = nlohmann::json::parse(c.body);
        EXPECT_EQ(DovuAIClient::extractBillingBalance(&response, &object), c.expected);
    }
    EXPECT_TRUE(DovuAIClient::extractBillingBalance(nullptr, nullptr).isEmpty());
}
