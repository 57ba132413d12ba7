#include "ViruVor/Localization/DovuLanguagePersistenceGuard.hpp"

namespace dovu {

DovuLanguagePersistenceGuard& DovuLanguagePersistenceGuard::shared() {
    static DovuLanguagePersistenceGuard guard;
    return guard;
}

void DovuLanguagePersistenceGuard::raise() {
    std::lock_guard lock(m_lock);
    ++m_suppressDepth;
}

void DovuLanguagePersistenceGuard::lower() {
    std::lock_guard lock(m_lock);
    if (m_suppressDepth > 0) {
        --m_suppressDepth;
    }
}

bool DovuLanguagePersistenceGuard::isSuppressing() const {
    return suppressDepth() > 0;
}

int DovuLanguagePersistenceGuard::suppressDepth() const {
    std::lock_guard lock(m_lock);
    return m_suppressDepth;
}

} // namespace dovu
