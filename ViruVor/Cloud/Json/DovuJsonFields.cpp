#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"

#include <cmath>
#include <limits>

namespace dovu::json_fields {
namespace {

const nlohmann::json* present(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw DovuJsonDecodingError(std::string("the value under \"") + key + "\" is not " + expected);
}

[[noreturn]] void missing(const char* key) {
    throw DovuJsonDecodingError(std::string("the key \"") + key + "\" is missing");
}

std::int64_t toInt64(const nlohmann::json& value, const char* key) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            wrongType(key, "a 64-bit integer");
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        // A whole number written with a fraction part ("12.0") still reads as that integer.
        const double number = value.get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && number >= -9.2e18 && number <= 9.2e18) {
            return static_cast<std::int64_t>(number);
        }
    }
    wrongType(key, "a 64-bit integer");
}

std::vector<std::string> toStrings(const nlohmann::json& value, const char* key) {
    if (!value.is_array()) {
        wrongType(key, "a list of texts");
    }
    std::vector<std::string> result;
    result.reserve(value.size());
    for (const auto& element : value) {
        if (!element.is_string()) {
            wrongType(key, "a list of texts");
        }
        result.push_back(element.get<std::string>());
    }
    return result;
}

} // namespace

const nlohmann::json& requireObject(const nlohmann::json& value, const char* record) {
    if (!value.is_object()) {
        throw DovuJsonDecodingError(std::string(record) + " is not a JSON object");
    }
    return value;
}

std::optional<std::string> optionalString(const nlohmann::json& object, const char* key) {
    const auto* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongType(key, "a text");
    }
    return value->get<std::string>();
}

std::optional<double> optionalDouble(const nlohmann::json& object, const char* key) {
    const auto* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        wrongType(key, "a number");
    }
    return value->get<double>();
}

std::optional<std::int64_t> optionalInt64(const nlohmann::json& object, const char* key) {
    const auto* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return toInt64(*value, key);
}

std::optional<bool> optionalBool(const nlohmann::json& object, const char* key) {
    const auto* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        wrongType(key, "a Boolean");
    }
    return value->get<bool>();
}

std::optional<std::vector<std::string>> optionalStrings(const nlohmann::json& object, const char* key) {
    const auto* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return toStrings(*value, key);
}

const nlohmann::json& requiredValue(const nlohmann::json& object, const char* key) {
    const auto* value = present(object, key);
    if (value == nullptr) {
        missing(key);
    }
    return *value;
}

std::string requiredString(const nlohmann::json& object, const char* key) {
    const auto& value = requiredValue(object, key);
    if (!value.is_string()) {
        wrongType(key, "a text");
    }
    return value.get<std::string>();
}

double requiredDouble(const nlohmann::json& object, const char* key) {
    const auto& value = requiredValue(object, key);
    if (!value.is_number()) {
        wrongType(key, "a number");
    }
    return value.get<double>();
}

std::int64_t requiredInt64(const nlohmann::json& object, const char* key) {
    return toInt64(requiredValue(object, key), key);
}

std::vector<std::string> requiredStrings(const nlohmann::json& object, const char* key) {
    return toStrings(requiredValue(object, key), key);
}

} // namespace dovu::json_fields
