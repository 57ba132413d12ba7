#pragma once

#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// Strict reading of a JSON document that names the key path of the first fault
// ("models[2].capabilities.vision: missing"). A required key must be present, not null and of
// its type; an optional one may be missing or null; an integer must be integral and fit 64 bits.
class DovuJsonCursor {
public:
    DovuJsonCursor(const nlohmann::json& value, std::string path = {}) : m_value(&value), m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    // Fails unless the value is an object.
    const DovuJsonCursor& object() const;

    DovuJsonCursor child(const char* key) const;
    std::optional<DovuJsonCursor> optionalChild(const char* key) const;
    std::vector<DovuJsonCursor> array(const char* key) const;

    std::string string(const char* key) const;
    std::int64_t integer(const char* key) const;
    double number(const char* key) const;
    bool flag(const char* key) const;
    std::vector<std::string> strings(const char* key) const;

    std::optional<std::string> optionalString(const char* key) const;
    std::optional<std::int64_t> optionalInteger(const char* key) const;
    std::optional<double> optionalNumber(const char* key) const;
    std::optional<bool> optionalFlag(const char* key) const;
    std::optional<std::vector<std::string>> optionalStrings(const char* key) const;

private:
    const nlohmann::json* present(const char* key) const;
    const nlohmann::json& required(const char* key) const;
    [[noreturn]] void fail(const std::string& keyPath, const char* what) const;
    std::string pathOf(const char* key) const;

    const nlohmann::json* m_value;
    std::string m_path;
};

} // namespace dovu
