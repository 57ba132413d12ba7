#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovu {

// A gateway reply that does not fit its record: a required key missing or null, or a key of the
// wrong JSON type. One such field fails the whole record.
class DovuJsonDecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict readers of one object's fields. An optional key that is absent or null is "absent".
namespace json_fields {

const nlohmann::json& requireObject(const nlohmann::json& value, const char* record);

std::optional<std::string> optionalString(const nlohmann::json& object, const char* key);
std::optional<double> optionalDouble(const nlohmann::json& object, const char* key);
std::optional<std::int64_t> optionalInt64(const nlohmann::json& object, const char* key);
std::optional<bool> optionalBool(const nlohmann::json& object, const char* key);
std::optional<std::vector<std::string>> optionalStrings(const nlohmann::json& object, const char* key);

std::string requiredString(const nlohmann::json& object, const char* key);
double requiredDouble(const nlohmann::json& object, const char* key);
std::int64_t requiredInt64(const nlohmann::json& object, const char* key);
std::vector<std::string> requiredStrings(const nlohmann::json& object, const char* key);
// The value under a required key (present and not null).
const nlohmann::json& requiredValue(const nlohmann::json& object, const char* key);

} // namespace json_fields
} // namespace dovu
