#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

std::string dovuText(std::string_view en, std::string_view tr, std::optional<std::string_view>,
                     std::optional<DovuLanguage> language) {
    if (language.value_or(DovuLanguage::en) == DovuLanguage::tr && !tr.empty()) {
        return std::string(tr);
    }
    return std::string(en);
}

} // namespace dovu
