#pragma once

#include "ViruVor/System/DovuUnicodeText.hpp"

#include <optional>
#include <string>

namespace dovu {

// Catalogue texts are equal under canonical equivalence, letter case counting; an absent text
// equals only an absent one.
inline bool sameCatalogText(const std::string& left, const std::string& right) {
    return DovuUnicodeText::equals(left, right);
}

inline bool sameCatalogText(const std::optional<std::string>& left, const std::optional<std::string>& right) {
    return left && right ? DovuUnicodeText::equals(*left, *right) : left.has_value() == right.has_value();
}

} // namespace dovu
