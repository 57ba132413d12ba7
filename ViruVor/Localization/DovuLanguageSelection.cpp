#include "ViruVor/Localization/DovuLanguageSelection.hpp"

namespace dovu {

DovuLanguageSelection DovuLanguageSelection::current() {
    if (DovuLanguage::isFollowingSystem()) {
        return system();
    }
    return explicitLanguage(DovuLanguage::current());
}

DovuLanguage DovuLanguageSelection::resolvedLanguage() const {
    return m_language.value_or(DovuLanguage::systemResolved());
}

} // namespace dovu
