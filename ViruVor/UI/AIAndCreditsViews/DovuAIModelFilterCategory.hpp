#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// The filter chips of the model list.
class DovuAIModelFilterCategory {
public:
    enum Value : std::uint8_t { all, ruvazevu, cloud, local, installed, reasoning, vision };

    constexpr DovuAIModelFilterCategory(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    std::string_view rawValue() const;
    std::string_view identifier() const { return rawValue(); }
    // Exactly one of the raw values, letter case counting.
    static std::optional<DovuAIModelFilterCategory> fromRawValue(std::string_view text);
    static const std::array<DovuAIModelFilterCategory, 7>& allCases();

    std::string title(DovuLanguage language) const;

private:
    Value m_value;
};

} // namespace dovu
