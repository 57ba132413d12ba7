#pragma once

#include "DovuNotchCore/Models/NotchRawValue.hpp"
#include "Platform/Core/Result.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace notch {

// Thrown by the field readers below while one record is decoded; the record's decode()
// catches it and returns it as an Error with the code "decode".
class NotchDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict field readers: a value of the wrong JSON type or an unknown raw value throws. The
// optional forms treat an absent key and a JSON null alike.
namespace json_field {

const nlohmann::json& object(const nlohmann::json& value, std::string_view record);

const nlohmann::json* find(const nlohmann::json& object, std::string_view key);
const nlohmann::json& require(const nlohmann::json& object, std::string_view key);

bool boolean(const nlohmann::json& value, std::string_view key);
std::int64_t integer(const nlohmann::json& value, std::string_view key);
double number(const nlohmann::json& value, std::string_view key);
std::string string(const nlohmann::json& value, std::string_view key);

template <typename Enum>
Enum rawValue(const nlohmann::json& value, std::string_view key) {
    const auto parsed = fromRawValue<Enum>(string(value, key));
    if (!parsed) {
        throw NotchDecodeError("\"" + std::string(key) + "\" names no known case: " + value.get<std::string>());
    }
    return *parsed;
}

// Reads `key` with `read` when it is present and not null.
template <typename Read>
auto optional(const nlohmann::json& object, std::string_view key, Read read)
    -> std::optional<decltype(read(object, key))> {
    const nlohmann::json* value = find(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return read(*value, key);
}

} // namespace json_field

// Runs a decoder that uses the readers above and turns what they throw into an Error.
template <typename T, typename Decode>
platform::Result<T> decodeCatching(Decode decode) {
    try {
        return decode();
    } catch (const NotchDecodeError& error) {
        return platform::makeError("decode", error.what());
    } catch (const nlohmann::json::exception& error) {
        return platform::makeError("decode", error.what());
    }
}

} // namespace notch
