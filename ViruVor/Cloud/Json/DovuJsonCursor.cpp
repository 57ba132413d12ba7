#include "ViruVor/Cloud/Json/DovuJsonCursor.hpp"

#include <cmath>
#include <limits>

namespace dovu {
namespace {

bool isIntegral(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
    }
    if (value.is_number_integer()) {
        return true;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0 &&
               number < 9223372036854775808.0;
    }
    return false;
}

std::int64_t toInteger(const nlohmann::json& value) {
    return value.is_number_float() ? static_cast<std::int64_t>(value.get<double>()) : value.get<std::int64_t>();
}

} // namespace

std::string DovuJsonCursor::pathOf(const char* key) const {
    return m_path.empty() ? std::string(key) : m_path + "." + key;
}

void DovuJsonCursor::fail(const std::string& keyPath, const char* what) const {
    throw DovuJsonDecodingError((keyPath.empty() ? std::string("the document") : keyPath) + ": " + what);
}

const DovuJsonCursor& DovuJsonCursor::object() const {
    if (!m_value->is_object()) {
        fail(m_path, "not an object");
    }
    return *this;
}

const nlohmann::json* DovuJsonCursor::present(const char* key) const {
    object();
    const auto it = m_value->find(key);
    return it == m_value->end() || it->is_null() ? nullptr : &*it;
}

const nlohmann::json& DovuJsonCursor::required(const char* key) const {
    object();
    const auto it = m_value->find(key);
    if (it == m_value->end()) {
        fail(pathOf(key), "missing");
    }
    if (it->is_null()) {
        fail(pathOf(key), "null");
    }
    return *it;
}

DovuJsonCursor DovuJsonCursor::child(const char* key) const {
    DovuJsonCursor cursor(required(key), pathOf(key));
    cursor.object();
    return cursor;
}

std::optional<DovuJsonCursor> DovuJsonCursor::optionalChild(const char* key) const {
    const auto* value = present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    DovuJsonCursor cursor(*value, pathOf(key));
    cursor.object();
    return cursor;
}

std::vector<DovuJsonCursor> DovuJsonCursor::array(const char* key) const {
    const auto& value = required(key);
    if (!value.is_array()) {
        fail(pathOf(key), "not a list");
    }
    std::vector<DovuJsonCursor> elements;
    for (std::size_t index = 0; index < value.size(); ++index) {
        elements.emplace_back(value[index], pathOf(key) + "[" + std::to_string(index) + "]");
    }
    return elements;
}

std::string DovuJsonCursor::string(const char* key) const {
    const auto& value = required(key);
    if (!value.is_string()) {
        fail(pathOf(key), "not a text");
    }
    return value.get<std::string>();
}

std::int64_t DovuJsonCursor::integer(const char* key) const {
    const auto& value = required(key);
    if (!isIntegral(value)) {
        fail(pathOf(key), "not an integer");
    }
    return toInteger(value);
}

double DovuJsonCursor::number(const char* key) const {
    const auto& value = required(key);
    if (!value.is_number()) {
        fail(pathOf(key), "not a number");
    }
    return value.get<double>();
}

bool DovuJsonCursor::flag(const char* key) const {
    const auto& value = required(key);
    if (!value.is_boolean()) {
        fail(pathOf(key), "not a Boolean");
    }
    return value.get<bool>();
}

std::vector<std::string> DovuJsonCursor::strings(const char* key) const {
    const auto& value = required(key);
    if (!value.is_array()) {
        fail(pathOf(key), "not a list of texts");
    }
    std::vector<std::string> result;
    for (std::size_t index = 0; index < value.size(); ++index) {
        if (!value[index].is_string()) {
            fail(pathOf(key) + "[" + std::to_string(index) + "]", "not a text");
        }
        result.push_back(value[index].get<std::string>());
    }
    return result;
}

std::optional<std::string> DovuJsonCursor::optionalString(const char* key) const {
    return present(key) ? std::optional(string(key)) : std::nullopt;
}

std::optional<std::int64_t> DovuJsonCursor::optionalInteger(const char* key) const {
    return present(key) ? std::optional(integer(key)) : std::nullopt;
}

std::optional<double> DovuJsonCursor::optionalNumber(const char* key) const {
    return present(key) ? std::optional(number(key)) : std::nullopt;
}

std::optional<bool> DovuJsonCursor::optionalFlag(const char* key) const {
    return present(key) ? std::optional(flag(key)) : std::nullopt;
}

std::optional<std::vector<std::string>> DovuJsonCursor::optionalStrings(const char* key) const {
    return present(key) ? std::optional(strings(key)) : std::nullopt;
}

} // namespace dovu
