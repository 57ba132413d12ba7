#include "ViruVor/Cloud/CreditsAccount/DovuCreditsRecords.hpp"

#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"

#include <cmath>
#include <limits>

namespace dovu {

using namespace json_fields;

namespace {

template <typename T>
void putOptional(nlohmann::json& json, const char* key, const std::optional<T>& value) {
    if (value) {
        json[key] = *value;
    }
}

std::optional<double> ratioOf(std::optional<double> sent, std::optional<double> limit, double spent) {
    if (sent) {
        return sent;
    }
    if (limit && *limit > 0) {
        return spent / *limit;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> dovuLiveMicros(double figure, double unitMicros) {
    if (!std::isfinite(figure)) {
        return std::nullopt;
    }
    const double micros = std::round(figure * unitMicros);
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (!std::isfinite(micros) || micros >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return micros <= 0 ? 0 : static_cast<std::int64_t>(micros);
}

DovuDeviceSignInStart DovuDeviceSignInStart::fromJSON(const nlohmann::json& json) {
    requireObject(json, "the device sign-in start");
    DovuDeviceSignInStart start;
    start.deviceCode = requiredString(json, "device_code");
    start.userCode = requiredString(json, "user_code");
    start.verificationURI = requiredString(json, "verification_uri");
    start.verificationURIComplete = requiredString(json, "verification_uri_complete");
    start.expiresIn = requiredInt64(json, "expires_in");
    start.interval = requiredInt64(json, "interval");
    return start;
}

nlohmann::json DovuDeviceSignInStart::toJSON() const {
    return {{"device_code", deviceCode},
            {"user_code", userCode},
            {"verification_uri", verificationURI},
            {"verification_uri_complete", verificationURIComplete},
            {"expires_in", expiresIn},
            {"interval", interval}};
}

std::optional<double> DovuAppBudgetStatus::effectiveDailyRatio() const {
    return ratioOf(dailyRatio, dailyLimitCredits, spentTodayCredits);
}

std::optional<double> DovuAppBudgetStatus::effectiveMonthlyRatio() const {
    return ratioOf(monthlyRatio, monthlyLimitCredits, spentMonthCredits);
}

bool DovuAppBudgetStatus::hasAnyLimit() const {
    return (dailyLimitCredits && *dailyLimitCredits > 0) || (monthlyLimitCredits && *monthlyLimitCredits > 0);
}

DovuAppBudgetStatus DovuAppBudgetStatus::fromJSON(const nlohmann::json& json) {
    requireObject(json, "an app budget");
    DovuAppBudgetStatus status;
    status.app = requiredString(json, "app");
    status.dailyLimitCredits = optionalDouble(json, "daily_limit_credits");
    status.monthlyLimitCredits = optionalDouble(json, "monthly_limit_credits");
    status.spentTodayCredits = optionalDouble(json, "spent_today_credits").value_or(0);
    status.spentMonthCredits = optionalDouble(json, "spent_month_credits").value_or(0);
    status.dailyRatio = optionalDouble(json, "daily_ratio");
    status.monthlyRatio = optionalDouble(json, "monthly_ratio");
    status.nearLimit = optionalBool(json, "near_limit").value_or(false);
    status.exceeded = optionalBool(json, "exceeded").value_or(false);
    status.lowBalanceThresholdCredits = optionalDouble(json, "low_balance_threshold_credits");
    return status;
}

nlohmann::json DovuAppBudgetStatus::toJSON() const {
    nlohmann::json json = {{"app", app},
                           {"spent_today_credits", spentTodayCredits},
                           {"spent_month_credits", spentMonthCredits},
                           {"near_limit", nearLimit},
                           {"exceeded", exceeded}};
    putOptional(json, "daily_limit_credits", dailyLimitCredits);
    putOptional(json, "monthly_limit_credits", monthlyLimitCredits);
    putOptional(json, "daily_ratio", dailyRatio);
    putOptional(json, "monthly_ratio", monthlyRatio);
    putOptional(json, "low_balance_threshold_credits", lowBalanceThresholdCredits);
    return json;
}

std::string DovuBudgetWarning::id() const {
    return kind + "|" + severity + "|" + app.value_or("") + "|" + message;
}

bool DovuBudgetWarning::isCritical() const {
    return lowercasedAscii(severity) == "critical";
}

DovuBudgetWarning DovuBudgetWarning::fromJSON(const nlohmann::json& json) {
    requireObject(json, "a budget warning");
    DovuBudgetWarning warning;
    warning.kind = requiredString(json, "kind");
    warning.severity = requiredString(json, "severity");
    warning.app = optionalString(json, "app");
    warning.message = requiredString(json, "message");
    return warning;
}

nlohmann::json DovuBudgetWarning::toJSON() const {
    nlohmann::json json = {{"kind", kind}, {"severity", severity}, {"message", message}};
    putOptional(json, "app", app);
    return json;
}

double DovuCreditAccountProfile::creditsAvailable() const {
    return static_cast<double>(availableMicros) / static_cast<double>(std::max<std::int64_t>(creditUnitMicros, 1));
}

double DovuCreditAccountProfile::creditsHeld() const {
    return static_cast<double>(heldMicros) / static_cast<double>(std::max<std::int64_t>(creditUnitMicros, 1));
}

double DovuCreditAccountProfile::availableUSD() const {
    return static_cast<double>(availableMicros) / 1'000'000.0;
}

DovuCreditAccountProfile DovuCreditAccountProfile::updatingBalance(std::optional<double> availableUSD,
                                                                   std::optional<double> creditsAvailable) const {
    const std::int64_t unit = std::max<std::int64_t>(creditUnitMicros, 1);
    std::optional<std::int64_t> available;
    if (availableUSD && std::isfinite(*availableUSD)) {
        available = dovuLiveMicros(*availableUSD, 1'000'000.0);
    } else if (creditsAvailable && std::isfinite(*creditsAvailable)) {
        available = dovuLiveMicros(*creditsAvailable, static_cast<double>(unit));
    }
    std::int64_t balance = 0;
    if (!available || __builtin_add_overflow(*available, heldMicros, &balance)) {
        return *this;
    }
    DovuCreditAccountProfile copy = *this;
    copy.availableMicros = *available;
    copy.balanceMicros = balance;
    copy.creditUnitMicros = unit;
    const double credits = static_cast<double>(*available) / static_cast<double>(unit);
    copy.lowBalance = *available == 0 || credits < lowBalanceThresholdCredits.value_or(2000);
    return copy;
}

DovuCreditAccountProfile DovuCreditAccountProfile::fromJSON(const nlohmann::json& json) {
    requireObject(json, "the account profile");
    DovuCreditAccountProfile profile;
    profile.userId = optionalString(json, "user_id");
    profile.email = optionalString(json, "email");
    profile.name = optionalString(json, "name");
    profile.availableMicros = optionalInt64(json, "available_micros").value_or(0);
    profile.heldMicros = optionalInt64(json, "held_micros").value_or(0);
    if (auto balance = optionalInt64(json, "balance_micros")) {
        profile.balanceMicros = *balance;
    } else if (__builtin_add_overflow(profile.heldMicros, profile.availableMicros, &profile.balanceMicros)) {
        throw DovuJsonDecodingError("the held and available micros add up beyond the 64-bit range");
    }
    profile.creditUnitMicros = std::max<std::int64_t>(optionalInt64(json, "credit_unit_micros").value_or(1000), 1);
    profile.lowBalance = optionalBool(json, "low_balance").value_or(false);
    profile.portalUrl = optionalString(json, "portal_url").value_or(DovuCreditsAccountManager::defaultPortalURL);
    profile.lowBalanceThresholdCredits = optionalDouble(json, "low_balance_threshold_credits");
    if (json.contains("app_budgets") && !json["app_budgets"].is_null()) {
        const auto& list = json["app_budgets"];
        if (!list.is_array()) {
            throw DovuJsonDecodingError("the value under \"app_budgets\" is not a list");
        }
        profile.appBudgets.emplace();
        for (const auto& entry : list) {
            profile.appBudgets->push_back(DovuAppBudgetStatus::fromJSON(entry));
        }
    }
    if (json.contains("current_app_budget") && !json["current_app_budget"].is_null()) {
        profile.currentAppBudget = DovuAppBudgetStatus::fromJSON(json["current_app_budget"]);
    }
    if (json.contains("budget_warnings") && !json["budget_warnings"].is_null()) {
        const auto& list = json["budget_warnings"];
        if (!list.is_array()) {
            throw DovuJsonDecodingError("the value under \"budget_warnings\" is not a list");
        }
        profile.budgetWarnings.emplace();
        for (const auto& entry : list) {
            profile.budgetWarnings->push_back(DovuBudgetWarning::fromJSON(entry));
        }
    }
    return profile;
}

nlohmann::json DovuCreditAccountProfile::toJSON() const {
    nlohmann::json json = {{"balance_micros", balanceMicros},     {"held_micros", heldMicros},
                           {"available_micros", availableMicros}, {"credit_unit_micros", creditUnitMicros},
                           {"low_balance", lowBalance},           {"portal_url", portalUrl}};
    putOptional(json, "user_id", userId);
    putOptional(json, "email", email);
    putOptional(json, "name", name);
    putOptional(json, "low_balance_threshold_credits", lowBalanceThresholdCredits);
    if (appBudgets) {
        auto& list = json["app_budgets"] = nlohmann::json::array();
        for (const auto& budget : *appBudgets) {
            list.push_back(budget.toJSON());
        }
    }
    if (currentAppBudget) {
        json["current_app_budget"] = currentAppBudget->toJSON();
    }
    if (budgetWarnings) {
        auto& list = json["budget_warnings"] = nlohmann::json::array();
        for (const auto& warning : *budgetWarnings) {
            list.push_back(warning.toJSON());
        }
    }
    return json;
}

DovuGatewayAIProvider DovuGatewayAIProvider::fromJSON(const nlohmann::json& json) {
    requireObject(json, "an AI provider");
    DovuGatewayAIProvider provider;
    provider.id = requiredString(json, "id");
    provider.name = requiredString(json, "name");
    provider.description = requiredString(json, "description");
    provider.status = requiredString(json, "status");
    provider.priceMultiplier = requiredDouble(json, "price_multiplier");
    provider.holdUSD = requiredDouble(json, "hold_usd");
    provider.models = requiredStrings(json, "models");
    return provider;
}

nlohmann::json DovuGatewayAIProvider::toJSON() const {
    return {{"id", id},
            {"name", name},
            {"description", description},
            {"status", status},
            {"price_multiplier", priceMultiplier},
            {"hold_usd", holdUSD},
            {"models", models}};
}

DovuGatewayAIModelsResponse DovuGatewayAIModelsResponse::fromJSON(const nlohmann::json& json) {
    requireObject(json, "the AI model list");
    DovuGatewayAIModelsResponse response;
    response.creditUnitMicros = requiredInt64(json, "credit_unit_micros");
    const auto& providers = requiredValue(json, "providers");
    if (!providers.is_array()) {
        throw DovuJsonDecodingError("the value under \"providers\" is not a list");
    }
    for (const auto& entry : providers) {
        response.providers.push_back(DovuGatewayAIProvider::fromJSON(entry));
    }
    response.aliases = requiredStrings(json, "aliases");
    return response;
}

nlohmann::json DovuGatewayAIModelsResponse::toJSON() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& provider : providers) {
        list.push_back(provider.toJSON());
    }
    return {{"credit_unit_micros", creditUnitMicros}, {"providers", list}, {"aliases", aliases}};
}

} // namespace dovu
