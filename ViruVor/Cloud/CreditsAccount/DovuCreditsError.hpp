#pragma once

#include "Platform/Core/Result.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace dovu {

// The one error of the credits operations, with the texts the views show.
struct DovuCreditsError {
    enum class Kind {
        insufficientCredits,
        serverError,
        signInFailed,
        invalidGatewayURL,
        notSignedIn,
        unauthorized,
        signInTimedOut,
        signInCancelled,
    };

    Kind kind = Kind::serverError;
    std::optional<std::int64_t> availableMicros; // insufficientCredits
    int status = 0;                              // serverError; 0 when there was no HTTP response
    std::string message;                         // serverError, signInFailed

    static DovuCreditsError insufficientCredits(std::optional<std::int64_t> micros) {
        return {Kind::insufficientCredits, micros, 0, {}};
    }
    static DovuCreditsError serverError(int status, std::string message) {
        return {Kind::serverError, std::nullopt, status, std::move(message)};
    }
    static DovuCreditsError signInFailed(std::string reason) {
        return {Kind::signInFailed, std::nullopt, 0, std::move(reason)};
    }
    static DovuCreditsError of(Kind kind) { return {kind, std::nullopt, 0, {}}; }

    bool operator==(const DovuCreditsError&) const = default;

    // The text for the current interface language and distribution channel, built afresh.
    std::string errorDescription() const;
};

// What a credits operation can fail with: its own error, or a transfer or decoding failure
// passed on unchanged.
struct DovuCreditsFailure {
    std::variant<DovuCreditsError, platform::Error> reason;

    DovuCreditsFailure(DovuCreditsError error) : reason(std::move(error)) {}
    DovuCreditsFailure(platform::Error error) : reason(std::move(error)) {}

    bool is(DovuCreditsError::Kind kind) const {
        const auto* error = std::get_if<DovuCreditsError>(&reason);
        return error != nullptr && error->kind == kind;
    }
    const DovuCreditsError* creditsError() const { return std::get_if<DovuCreditsError>(&reason); }
    std::string localizedDescription() const;
};

template <typename T>
using DovuCreditsResult = platform::Result<T, DovuCreditsFailure>;

} // namespace dovu
