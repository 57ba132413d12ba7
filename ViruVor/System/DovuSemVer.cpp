#include "ViruVor/System/DovuSemVer.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <limits>
#include <vector>

namespace dovu {
namespace {

constexpr std::array<DovuVersionBumpKind, 4> bumpKinds{DovuVersionBumpKind::build, DovuVersionBumpKind::patch,
                                                       DovuVersionBumpKind::minor, DovuVersionBumpKind::major};

std::optional<std::int64_t> nonNegativeNumber(std::string_view piece) {
    bool negative = false;
    if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
        negative = piece.front() == '-';
        piece.remove_prefix(1);
    }
    if (piece.empty()) {
        return std::nullopt;
    }
    for (char character : piece) {
        if (character < '0' || character > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{} || end != piece.data() + piece.size()) {
        return std::nullopt;
    }
    // "-0" is zero, which is not negative.
    if (negative && value != 0) {
        return std::nullopt;
    }
    return value;
}

DovuSemVerError transitionError(DovuSemVerError::Kind kind, const DovuSemVer& from, const DovuSemVer& to,
                                DovuVersionBumpKind expected = DovuVersionBumpKind::patch) {
    return DovuSemVerError{.kind = kind, .from = from.description(), .to = to.description(), .expected = expected};
}

// Written without a subtraction that could overflow: decoded versions keep any number.
bool risesByTwoOrMore(std::int64_t from, std::int64_t to) {
    return to > from && to - 1 > from;
}

} // namespace

std::string_view rawValue(DovuVersionBumpKind kind) {
    switch (kind) {
    case DovuVersionBumpKind::build:
        return "build";
    case DovuVersionBumpKind::patch:
        return "patch";
    case DovuVersionBumpKind::minor:
        return "minor";
    case DovuVersionBumpKind::major:
        return "major";
    }
    return "patch";
}

std::optional<DovuVersionBumpKind> versionBumpKindFromRawValue(std::string_view text) {
    for (auto kind : bumpKinds) {
        if (rawValue(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

const std::array<DovuVersionBumpKind, 4>& allVersionBumpKinds() {
    return bumpKinds;
}

std::string DovuSemVerError::description() const {
    switch (kind) {
    case Kind::invalidFormat:
        return "Invalid SemVer 2.0.0 string: '" + input + "' (expected MAJOR.MINOR.PATCH).";
    case Kind::downgradeNotAllowed:
        return "Version downgrade blocked: " + from + " -> " + to + ".";
    case Kind::multiStepJumpBlocked:
        return "Multi-step version jump blocked by Ruvazevu policy: " + from + " -> " + to +
               ". Only +1 increments are permitted.";
    case Kind::unexpectedBumpKind:
        return "Transition " + from + " -> " + to + " does not match requested '" + std::string(rawValue(expected)) +
               "' bump.";
    case Kind::overflow:
        return "Version " + from + " cannot be bumped further.";
    }
    return {};
}

DovuSemVer::DovuSemVer(std::int64_t major, std::int64_t minor, std::int64_t patch)
    : major(std::max<std::int64_t>(major, 0)), minor(std::max<std::int64_t>(minor, 0)),
      patch(std::max<std::int64_t>(patch, 0)) {}

std::optional<DovuSemVer> DovuSemVer::parsing(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    if (text.front() == 'v' || text.front() == 'V') {
        text.remove_prefix(1);
    }
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (true) {
        const auto point = text.find('.', start);
        const auto number =
            nonNegativeNumber(text.substr(start, point == std::string_view::npos ? text.npos : point - start));
        if (!number || numbers.size() == 3) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        if (point == std::string_view::npos) {
            break;
        }
        start = point + 1;
    }
    if (numbers.size() != 3) {
        return std::nullopt;
    }
    return DovuSemVer(numbers[0], numbers[1], numbers[2]);
}

platform::Result<DovuSemVer, DovuSemVerError> DovuSemVer::parse(std::string_view text) {
    if (auto version = parsing(text)) {
        return *version;
    }
    return DovuSemVerError{.kind = DovuSemVerError::Kind::invalidFormat, .input = std::string(text)};
}

std::string DovuSemVer::description() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

platform::Result<DovuSemVer, DovuSemVerError> DovuSemVer::bumped(DovuVersionBumpKind kind) const {
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    const auto overflow = [this] {
        return DovuSemVerError{.kind = DovuSemVerError::Kind::overflow, .from = description()};
    };
    switch (kind) {
    case DovuVersionBumpKind::build:
        return *this;
    case DovuVersionBumpKind::patch:
        if (patch == largest) {
            return overflow();
        }
        return DovuSemVer(major, minor, patch + 1);
    case DovuVersionBumpKind::minor:
        if (minor == largest) {
            return overflow();
        }
        return DovuSemVer(major, minor + 1, 0);
    case DovuVersionBumpKind::major:
        if (major == largest) {
            return overflow();
        }
        return DovuSemVer(major + 1, 0, 0);
    }
    return *this;
}

platform::Result<void, DovuSemVerError> DovuSemVer::validateTransition(const DovuSemVer& from, const DovuSemVer& to,
                                                                       DovuVersionBumpKind kind) {
    if (to < from) {
        return transitionError(DovuSemVerError::Kind::downgradeNotAllowed, from, to);
    }
    const auto expected = from.bumped(kind);
    if (!expected) {
        return expected.error();
    }
    if (to == *expected) {
        return {};
    }
    const bool multiStep = risesByTwoOrMore(from.major, to.major) ||
                           (to.major == from.major && risesByTwoOrMore(from.minor, to.minor)) ||
                           (to.major == from.major && to.minor == from.minor && risesByTwoOrMore(from.patch, to.patch));
    if (multiStep) {
        return transitionError(DovuSemVerError::Kind::multiStepJumpBlocked, from, to);
    }
    return transitionError(DovuSemVerError::Kind::unexpectedBumpKind, from, to, kind);
}

void to_json(nlohmann::json& json, const DovuSemVer& version) {
    json = nlohmann::json{{"major", version.major}, {"minor", version.minor}, {"patch", version.patch}};
}

void from_json(const nlohmann::json& json, DovuSemVer& version) {
    for (const char* key : {"major", "minor", "patch"}) {
        if (!json.at(key).is_number_integer()) {
            throw nlohmann::json::type_error::create(302, std::string(key) + " must be an integer", &json);
        }
    }
    version.major = json.at("major").get<std::int64_t>();
    version.minor = json.at("minor").get<std::int64_t>();
    version.patch = json.at("patch").get<std::int64_t>();
}

} // namespace dovu
