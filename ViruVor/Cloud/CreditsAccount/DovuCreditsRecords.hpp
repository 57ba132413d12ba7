#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// The gateway's records, read from its snake-case JSON. fromJSON throws DovuJsonDecodingError
// when a required key is missing or null or any listed key has the wrong type; toJSON leaves
// absent optional fields out.

struct DovuDeviceSignInStart {
    std::string deviceCode;
    std::string userCode;
    std::string verificationURI;
    std::string verificationURIComplete;
    std::int64_t expiresIn = 0;
    std::int64_t interval = 0;

    bool operator==(const DovuDeviceSignInStart&) const = default;
    static DovuDeviceSignInStart fromJSON(const nlohmann::json& json);
    nlohmann::json toJSON() const;
};

struct DovuDevicePollResult {
    enum class Kind { approved, pending, slowDown, denied, expired };
    Kind kind = Kind::pending;
    std::string token; // Only for approved.

    static DovuDevicePollResult approved(std::string token) { return {Kind::approved, std::move(token)}; }
    static DovuDevicePollResult of(Kind kind) { return {kind, {}}; }
    bool operator==(const DovuDevicePollResult&) const = default;
};

struct DovuAppBudgetStatus {
    std::string app;
    std::optional<double> dailyLimitCredits;
    std::optional<double> monthlyLimitCredits;
    double spentTodayCredits = 0;
    double spentMonthCredits = 0;
    std::optional<double> dailyRatio;
    std::optional<double> monthlyRatio;
    bool nearLimit = false;
    bool exceeded = false;
    std::optional<double> lowBalanceThresholdCredits;

    bool operator==(const DovuAppBudgetStatus&) const = default;
    const std::string& id() const { return app; }
    // The gateway's ratio, else spent / cap when there is a cap above 0.
    std::optional<double> effectiveDailyRatio() const;
    std::optional<double> effectiveMonthlyRatio() const;
    bool hasAnyLimit() const;

    static DovuAppBudgetStatus fromJSON(const nlohmann::json& json);
    nlohmann::json toJSON() const;
};

struct DovuBudgetWarning {
    std::string kind;
    std::string severity;
    std::optional<std::string> app;
    std::string message;

    bool operator==(const DovuBudgetWarning&) const = default;
    std::string id() const;
    bool isCritical() const;

    static DovuBudgetWarning fromJSON(const nlohmann::json& json);
    nlohmann::json toJSON() const;
};

enum class DovuCreditsHealthStatus { disconnected, healthy, warning, critical };

struct DovuCreditAccountProfile {
    std::optional<std::string> userId;
    std::optional<std::string> email;
    std::optional<std::string> name;
    std::int64_t balanceMicros = 0;
    std::int64_t heldMicros = 0;
    std::int64_t availableMicros = 0;
    std::int64_t creditUnitMicros = 1000;
    bool lowBalance = false;
    std::string portalUrl;
    std::optional<double> lowBalanceThresholdCredits;
    std::optional<std::vector<DovuAppBudgetStatus>> appBudgets;
    std::optional<DovuAppBudgetStatus> currentAppBudget;
    std::optional<std::vector<DovuBudgetWarning>> budgetWarnings;

    bool operator==(const DovuCreditAccountProfile&) const = default;
    double creditsAvailable() const;
    double creditsHeld() const;
    double availableUSD() const;

    // A copy with the live available balance from an AI reply: dollars win over credits;
    // non-finite figures, and figures whose micros leave the 64-bit range, count as absent.
    // With no usable figure the profile comes back unchanged.
    DovuCreditAccountProfile updatingBalance(std::optional<double> availableUSD,
                                             std::optional<double> creditsAvailable) const;

    // A balance that would leave the 64-bit range rejects the reply.
    static DovuCreditAccountProfile fromJSON(const nlohmann::json& json);
    nlohmann::json toJSON() const;
};

struct DovuGatewayAIProvider {
    std::string id;
    std::string name;
    std::string description;
    std::string status;
    double priceMultiplier = 0;
    double holdUSD = 0;
    std::vector<std::string> models;

    bool operator==(const DovuGatewayAIProvider&) const = default;
    static DovuGatewayAIProvider fromJSON(const nlohmann::json& json);
    nlohmann::json toJSON() const;
};

struct DovuGatewayAIModelsResponse {
    std::int64_t creditUnitMicros = 0;
    std::vector<DovuGatewayAIProvider> providers;
    std::vector<std::string> aliases;

    bool operator==(const DovuGatewayAIModelsResponse&) const = default;
    static DovuGatewayAIModelsResponse fromJSON(const nlohmann::json& json);
    nlohmann::json toJSON() const;
};

// Micros for a live figure (halves away from zero, negatives raised to 0), or nothing when
// the figure is not finite or its micros do not fit 64 bits.
std::optional<std::int64_t> dovuLiveMicros(double figure, double unitMicros);

} // namespace dovu
