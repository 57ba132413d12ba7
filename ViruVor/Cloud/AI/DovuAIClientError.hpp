#pragma once

#include "Platform/Core/Result.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <optional>
#include <string>
#include <variant>

namespace dovu {

// Every way a chat request can fail, with its English and Turkish message.
struct DovuAIClientError {
    enum class Kind {
        appBudgetExceeded,
        insufficientCredits,
        httpError,
        invalidEndpoint,
        missingAPIKey,
        emptyResponse
    };

    Kind kind = Kind::emptyResponse;
    std::optional<std::string> app;    // appBudgetExceeded
    std::optional<std::string> detail; // appBudgetExceeded, insufficientCredits
    int statusCode = 0;                // httpError
    std::string message;               // httpError, already cut to 300 characters

    static DovuAIClientError appBudgetExceeded(std::optional<std::string> app, std::optional<std::string> detail) {
        return {Kind::appBudgetExceeded, std::move(app), std::move(detail), 0, {}};
    }
    static DovuAIClientError insufficientCredits(std::optional<std::string> detail) {
        return {Kind::insufficientCredits, std::nullopt, std::move(detail), 0, {}};
    }
    static DovuAIClientError httpError(int statusCode, std::string message) {
        return {Kind::httpError, std::nullopt, std::nullopt, statusCode, std::move(message)};
    }
    static DovuAIClientError of(Kind kind) { return {kind, std::nullopt, std::nullopt, 0, {}}; }

    bool operator==(const DovuAIClientError&) const = default;

    std::string localizedDescription(DovuLanguage language) const;
    std::string errorDescription() const { return localizedDescription(DovuLanguage::current()); }
};

// A chat request's failure: the client's own error, or a transfer failure passed on unchanged.
struct DovuAIFailure {
    std::variant<DovuAIClientError, platform::Error> reason;

    DovuAIFailure(DovuAIClientError error) : reason(std::move(error)) {}
    DovuAIFailure(platform::Error error) : reason(std::move(error)) {}

    const DovuAIClientError* clientError() const { return std::get_if<DovuAIClientError>(&reason); }
    bool is(DovuAIClientError::Kind kind) const { return clientError() != nullptr && clientError()->kind == kind; }
    std::string localizedDescription() const;
};

template <typename T>
using DovuAIResult = platform::Result<T, DovuAIFailure>;

} // namespace dovu
