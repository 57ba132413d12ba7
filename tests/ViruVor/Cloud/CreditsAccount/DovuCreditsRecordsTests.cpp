#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsError.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsRecords.hpp"
#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"
#include "ViruVor/Localization/DovuText.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dovu;
using nlohmann::json;

TEST(DovuCreditsRecords, profileDefaultsAndDerivedValues) {
    const auto empty = DovuCreditAccountProfile::fromJSON(json::object());
    EXPECT_FALSE(empty.userId);
    EXPECT_EQ(empty.balanceMicros, 0);
    EXPECT_EQ(empty.creditUnitMicros, 1000);
    EXPECT_FALSE(empty.lowBalance);
    EXPECT_EQ(empty.portalUrl, DovuCreditsAccountManager::defaultPortalURL);
    EXPECT_FALSE(empty.appBudgets);
    EXPECT_EQ(empty.creditsAvailable(), 0);

    struct Case {
        const char* name;
        const char* text;
        std::int64_t balance;
        std::int64_t unit;
        std::string portal;
    };
    const Case cases[] = {
        {"balanceIsHeldPlusAvailable", R"({"held_micros":500,"available_micros":1500})", 2000, 1000,
         DovuCreditsAccountManager::defaultPortalURL},
        {"sentBalanceWins", R"({"held_micros":500,"available_micros":1500,"balance_micros":7})", 7, 1000,
         DovuCreditsAccountManager::defaultPortalURL},
        {"zeroUnitIsOne", R"({"credit_unit_micros":0})", 0, 1, DovuCreditsAccountManager::defaultPortalURL},
        {"negativeUnitIsOne", R"({"credit_unit_micros":-5})", 0, 1, DovuCreditsAccountManager::defaultPortalURL},
        {"emptyPortalKept", R"({"portal_url":""})", 0, 1000, ""},
        {"nullPortalDefaults", R"({"portal_url":null})", 0, 1000, DovuCreditsAccountManager::defaultPortalURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto profile = DovuCreditAccountProfile::fromJSON(json::parse(c.text));
        EXPECT_EQ(profile.balanceMicros, c.balance);
        EXPECT_EQ(profile.creditUnitMicros, c.unit);
        EXPECT_EQ(profile.portalUrl, c.portal);
    }

    const auto rich = DovuCreditAccountProfile::fromJSON(json::parse(R"({"available_micros":2500000})"));
    EXPECT_EQ(rich.creditsAvailable(), 2500);
    EXPECT_EQ(rich.availableUSD(), 2.5);
}

TEST(DovuCreditsRecords, strictDecodingRejectsTheWholeRecord) {
    const char* bad[] = {
        R"({"app_budgets":[{"app":"Notes"},{"daily_limit_credits":3}]})", // nested budget without "app"
        R"({"email":42})",
        R"({"available_micros":"12"})",
        R"({"held_micros":9223372036854775807,"available_micros":1})", // balance leaves 64 bits
        R"({"budget_warnings":[{"kind":"daily","severity":"warn"}]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DovuCreditAccountProfile::fromJSON(json::parse(text)), DovuJsonDecodingError);
    }
    const auto start = json::parse(
        R"({"device_code":"d","user_code":"U","verification_uri":"https://x/v","verification_uri_complete":"https://x/v?c=U","expires_in":900,"interval":5})");
    EXPECT_EQ(DovuDeviceSignInStart::fromJSON(start).interval, 5);
    auto withoutComplete = start;
    withoutComplete.erase("verification_uri_complete");
    EXPECT_THROW(DovuDeviceSignInStart::fromJSON(withoutComplete), DovuJsonDecodingError);
    auto stringInterval = start;
    stringInterval["interval"] = "5";
    EXPECT_THROW(DovuDeviceSignInStart::fromJSON(stringInterval), DovuJsonDecodingError);

    const auto models = DovuGatewayAIModelsResponse::fromJSON(
        json::parse(R"({"credit_unit_micros":0,"providers":[],"aliases":["auto"]})"));
    EXPECT_EQ(models.creditUnitMicros, 0);
    EXPECT_EQ(DovuDeviceSignInStart::fromJSON(DovuDeviceSignInStart::fromJSON(start).toJSON()),
              DovuDeviceSignInStart::fromJSON(start));
}

TEST(DovuCreditsRecords, budgetRatiosAndWarnings) {
    auto budget = DovuAppBudgetStatus::fromJSON(
        json::parse(R"({"app":"Notes","daily_limit_credits":10,"spent_today_credits":15})"));
    EXPECT_EQ(budget.effectiveDailyRatio(), 1.5);
    EXPECT_TRUE(budget.hasAnyLimit());
    budget.dailyLimitCredits = 0;
    EXPECT_FALSE(budget.effectiveDailyRatio());
    EXPECT_FALSE(budget.hasAnyLimit());
    budget.monthlyLimitCredits = 5;
    EXPECT_TRUE(budget.hasAnyLimit());

    const DovuBudgetWarning critical{"daily", "Critical", std::nullopt, "m"};
    EXPECT_EQ(critical.id(), "daily|Critical||m");
    EXPECT_TRUE(critical.isCritical());
    EXPECT_FALSE((DovuBudgetWarning{"daily", " critical", std::nullopt, "m"}).isCritical());
}

TEST(DovuCreditsRecords, liveBalanceUpdates) {
    DovuCreditAccountProfile profile;
    profile.creditUnitMicros = 1000;
    profile.heldMicros = 10;
    struct Case {
        const char* name;
        std::optional<double> usd;
        std::optional<double> credits;
        std::int64_t available;
        bool low;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"dollarsWin", 1.5, 9, 1'500'000, true},
        {"creditsTimesUnit", std::nullopt, 2.5, 2500, true},
        {"negativeIsZero", -3, std::nullopt, 0, true},
        {"halfAwayFromZero", std::nullopt, 0.0625, 63, true},
        {"below2000CreditsIsLow", std::nullopt, 1999, 1'999'000, true},
        {"2000CreditsIsNotLow", std::nullopt, 2000, 2'000'000, false},
        {"infiniteDollarsFallBackToCredits", infinity, 3000, 3'000'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto updated = profile.updatingBalance(c.usd, c.credits);
        EXPECT_EQ(updated.availableMicros, c.available);
        EXPECT_EQ(updated.balanceMicros, c.available + 10);
        EXPECT_EQ(updated.lowBalance, c.low);
    }
    profile.lowBalanceThresholdCredits = 10;
    EXPECT_TRUE(profile.updatingBalance(std::nullopt, 9.9).lowBalance);
    EXPECT_FALSE(profile.updatingBalance(std::nullopt, 10).lowBalance);
    // Figures whose micros leave the 64-bit range are ignored like non-finite ones.
    EXPECT_EQ(profile.updatingBalance(1e13, std::nullopt), profile);
    EXPECT_EQ(profile.updatingBalance(std::nullopt, std::nan("")), profile);
}

TEST(DovuCreditsError, textsNameThePortalHost) {
    EXPECT_EQ(DovuCreditsError::serverError(503, "busy").errorDescription(), "HTTP 503: busy");
    EXPECT_EQ(DovuCreditsError::signInFailed("x").errorDescription(), "x");
    EXPECT_EQ(DovuCreditsError::of(DovuCreditsError::Kind::notSignedIn).errorDescription(),
              "Connect your ruvazevu.com account first to use Ruvazevu Credits.");
    EXPECT_EQ(DovuCreditsFailure(platform::makeError("timedOut", "The request timed out.")).localizedDescription(),
              "The request timed out.");
}
