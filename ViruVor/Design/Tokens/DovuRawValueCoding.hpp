#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// The case of `cases` whose raw value is exactly `name` (case-sensitive).
template <typename Cases>
auto caseNamed(const Cases& cases, std::string_view name) -> std::optional<typename Cases::value_type> {
    for (auto candidate : cases) {
        if (rawValue(candidate) == name) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Decodes a case from its raw value string; anything else is a data error of the decoder.
template <typename Cases>
auto decodeCase(const nlohmann::json& json, const Cases& cases, std::string_view what) -> typename Cases::value_type {
    if (!json.is_string()) {
        throw nlohmann::json::type_error::create(302, std::string(what) + " is a string", &json);
    }
    const auto& name = json.get_ref<const std::string&>();
    if (auto found = caseNamed(cases, name)) {
        return *found;
    }
    throw nlohmann::json::other_error::create(501, "unknown " + std::string(what) + " \"" + name + "\"", &json);
}

} // namespace dovu
