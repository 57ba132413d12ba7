#pragma once

#include "Platform/Core/Result.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

enum class DovuVersionBumpKind { build, patch, minor, major };

std::string_view rawValue(DovuVersionBumpKind kind);
std::optional<DovuVersionBumpKind> versionBumpKindFromRawValue(std::string_view text);
const std::array<DovuVersionBumpKind, 4>& allVersionBumpKinds();

// Why a version text or a release step was refused; the descriptions are English only.
struct DovuSemVerError {
    enum class Kind { invalidFormat, downgradeNotAllowed, multiStepJumpBlocked, unexpectedBumpKind, overflow };
    Kind kind = Kind::invalidFormat;
    // The input of invalidFormat, exactly as passed.
    std::string input;
    std::string from;
    std::string to;
    DovuVersionBumpKind expected = DovuVersionBumpKind::patch;

    std::string description() const;
    bool operator==(const DovuSemVerError&) const = default;
};

// MAJOR.MINOR.PATCH without pre-release or build suffixes; ordered by major, minor, patch.
struct DovuSemVer {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t patch = 0;

    DovuSemVer() = default;
    // A value below zero is stored as zero.
    DovuSemVer(std::int64_t major, std::int64_t minor, std::int64_t patch);

    // Trims, drops one leading v or V, then wants exactly three non-negative decimal numbers.
    static std::optional<DovuSemVer> parsing(std::string_view text);
    // Errors: invalidFormat with the text as passed.
    static platform::Result<DovuSemVer, DovuSemVerError> parse(std::string_view text);

    std::string description() const;
    // Errors: overflow when a number already holds the largest value.
    platform::Result<DovuSemVer, DovuSemVerError> bumped(DovuVersionBumpKind kind) const;

    // The release-step rule: no downgrade, exactly one step of the requested kind.
    static platform::Result<void, DovuSemVerError> validateTransition(const DovuSemVer& from, const DovuSemVer& to,
                                                                      DovuVersionBumpKind kind);

    auto operator<=>(const DovuSemVer&) const = default;
};

// {"major":1,"minor":4,"patch":2}; decoding needs all three integers and keeps them as written.
void to_json(nlohmann::json& json, const DovuSemVer& version);
void from_json(const nlohmann::json& json, DovuSemVer& version);

} // namespace dovu
