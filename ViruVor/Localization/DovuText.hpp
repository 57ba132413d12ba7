#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// Every user-visible text is written as an English and Turkish pair and resolved when shown.
// `language` defaults to the current interface language.
std::string dovuText(std::string_view en, std::string_view tr, std::optional<std::string_view> key = std::nullopt,
                     std::optional<DovuLanguage> language = std::nullopt);

} // namespace dovu
