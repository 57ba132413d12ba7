#include "ViruVor/Design/Language/DovuLanguagePickerState.hpp"

#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"

namespace dovu {
namespace {

bool storedPreferenceIsSystem() {
    return equalsIgnoringCase(DovuLanguage::storedPreferenceCode(), DovuLanguage::systemPreferenceCode);
}

} // namespace

DovuLanguagePickerState::DovuLanguagePickerState() : m_isFollowingSystem(storedPreferenceIsSystem()) {}

void DovuLanguagePickerState::setFollowingSystem(bool following) {
    if (m_isFollowingSystem != following) {
        m_isFollowingSystem = following;
        m_changed.notify();
    }
}

void DovuLanguagePickerState::syncFromDefaults() {
    setFollowingSystem(storedPreferenceIsSystem());
}

} // namespace dovu
