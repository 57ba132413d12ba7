#include "ViruVor/Localization/DovuText.hpp"

#include "ViruVor/Localization/DovuLocalizationStore.hpp"

namespace dovu {

std::string dovuText(std::string_view en, std::string_view tr, std::optional<std::string_view> key,
                     std::optional<DovuLanguage> language) {
    return DovuLocalizationStore::shared().resolve(key, en, tr, language ? *language : DovuLanguage::current());
}

} // namespace dovu
