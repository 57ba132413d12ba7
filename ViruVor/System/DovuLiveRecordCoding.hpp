#pragma once

#include "Platform/Core/Result.hpp"
#include "ViruVor/System/DovuInternetDate.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dovu {

// A record type that decodes itself from one JSON value.
template <typename T>
concept DovuDecodableRecord = requires(const nlohmann::json& json) {
    { T::fromJson(json) } -> std::same_as<platform::Result<T>>;
};

// Specialise with `static std::optional<T> fromRawValue(std::string_view)` for an enumeration
// whose JSON form is its raw string.
template <typename T>
struct DovuRawValueCoding;

template <typename T>
concept DovuRawValueEnum = requires(std::string_view text) {
    { DovuRawValueCoding<T>::fromRawValue(text) } -> std::same_as<std::optional<T>>;
};

namespace coding_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <std::integral Integer>
std::optional<Integer> decodeInteger(const nlohmann::json& value) {
    constexpr auto lowest = std::numeric_limits<Integer>::lowest();
    constexpr auto highest = std::numeric_limits<Integer>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(highest) ? std::optional<Integer>(static_cast<Integer>(number))
                                                             : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= lowest && number <= highest ? std::optional<Integer>(static_cast<Integer>(number))
                                                     : std::nullopt;
    }
    if (value.is_number_float()) {
        // "3.0" is a whole number; "3.5" is not.
        const double number = value.get<double>();
        if (number != std::trunc(number) || number < static_cast<double>(lowest) ||
            number >= static_cast<double>(highest) + 1.0) {
            return std::nullopt;
        }
        return static_cast<Integer>(number);
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> decodeValue(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        return decodeInteger<T>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, float>) {
        if (!value.is_number()) {
            return std::nullopt;
        }
        const double number = value.get<double>();
        return std::abs(number) <= std::numeric_limits<float>::max() ? std::optional<float>(static_cast<float>(number))
                                                                     : std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, DovuDate>) {
        return value.is_string() ? DovuInternetDate::parse(value.get_ref<const std::string&>()) : std::nullopt;
    } else if constexpr (DovuRawValueEnum<T>) {
        return value.is_string() ? DovuRawValueCoding<T>::fromRawValue(value.get_ref<const std::string&>())
                                 : std::nullopt;
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) {
            return std::nullopt;
        }
        T elements;
        elements.reserve(value.size());
        for (const auto& element : value) {
            auto decoded = decodeValue<typename T::value_type>(element);
            if (!decoded) {
                return std::nullopt;
            }
            elements.push_back(std::move(*decoded));
        }
        return elements;
    } else {
        static_assert(DovuDecodableRecord<T>, "no JSON form for this type");
        auto decoded = T::fromJson(value);
        return decoded ? std::optional<T>(std::move(decoded).value()) : std::nullopt;
    }
}

} // namespace coding_detail

// Reads the fields of a record that another process wrote, strictly: a required key that is
// missing or null, or any value of the wrong type or out of its range, fails the whole record.
// The first failure is kept; later reads return defaults.
class DovuRecordReader {
public:
    DovuRecordReader(const nlohmann::json& object, std::string_view recordName);

    // `fallback` is returned on failure; the record is refused anyway.
    template <typename T>
    T required(std::string_view key, T fallback = T{}) {
        const auto* value = find(key);
        if (value == nullptr || value->is_null()) {
            fail(key, "is missing");
            return fallback;
        }
        auto decoded = decode<T>(key, *value);
        return decoded ? std::move(*decoded) : std::move(fallback);
    }

    // Missing or null reads as absent.
    template <typename T>
    std::optional<T> optional(std::string_view key) {
        const auto* value = find(key);
        if (value == nullptr || value->is_null()) {
            return std::nullopt;
        }
        return decode<T>(key, *value);
    }

    bool ok() const { return !m_error.has_value(); }
    const platform::Error& error() const { return *m_error; }

    // The record when every read succeeded, else the first failure.
    template <typename T>
    platform::Result<T> finish(T record) const {
        if (m_error) {
            return *m_error;
        }
        return record;
    }

private:
    const nlohmann::json* find(std::string_view key) const;
    void fail(std::string_view key, std::string_view reason);

    template <typename T>
    std::optional<T> decode(std::string_view key, const nlohmann::json& value) {
        auto decoded = coding_detail::decodeValue<T>(value);
        if (!decoded) {
            fail(key, "has a value of the wrong type or range");
        }
        return decoded;
    }

    const nlohmann::json& m_object;
    std::string m_recordName;
    std::optional<platform::Error> m_error;
};

// Text and JSON forms shared by every live record.
struct DovuLiveRecordCoding {
    static nlohmann::json date(DovuDate value) { return DovuInternetDate::format(value); }

    // Compact JSON text; absent when a number is not finite (JSON has no form for it).
    static std::optional<std::string> serialise(const nlohmann::json& record);

    // The one JSON object of a file; an error for anything else.
    static platform::Result<nlohmann::json> parseObject(std::string_view text);

    template <DovuDecodableRecord T>
    static platform::Result<T> decode(std::string_view text) {
        auto object = parseObject(text);
        if (!object) {
            return object.error();
        }
        return T::fromJson(*object);
    }
};

} // namespace dovu
