#include "DovuNotchCore/Models/NotchJson.hpp"

#include <cmath>
#include <limits>

namespace notch::json_field {
namespace {

[[noreturn]] void wrongType(std::string_view key, std::string_view expected) {
    throw NotchDecodeError("\"" + std::string(key) + "\" is not " + std::string(expected));
}

} // namespace

const nlohmann::json& object(const nlohmann::json& value, std::string_view record) {
    if (!value.is_object()) {
        throw NotchDecodeError(std::string(record) + " is not a JSON object");
    }
    return value;
}

const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

const nlohmann::json& require(const nlohmann::json& object, std::string_view key) {
    const nlohmann::json* value = find(object, key);
    if (value == nullptr) {
        throw NotchDecodeError("\"" + std::string(key) + "\" is missing");
    }
    return *value;
}

bool boolean(const nlohmann::json& value, std::string_view key) {
    if (!value.is_boolean()) {
        wrongType(key, "a Boolean");
    }
    return value.get<bool>();
}

std::int64_t integer(const nlohmann::json& value, std::string_view key) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            wrongType(key, "a 64-bit integer");
        }
        return value.get<std::int64_t>();
    }
    // A whole number written with a fraction part ("220.0") is still that integer.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && number >= -9.2e18 && number <= 9.2e18) {
            return static_cast<std::int64_t>(number);
        }
    }
    wrongType(key, "an integer");
}

double number(const nlohmann::json& value, std::string_view key) {
    if (!value.is_number()) {
        wrongType(key, "a number");
    }
    return value.get<double>();
}

std::string string(const nlohmann::json& value, std::string_view key) {
    if (!value.is_string()) {
        wrongType(key, "a string");
    }
    return value.get<std::string>();
}

} // namespace notch::json_field
