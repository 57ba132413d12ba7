#pragma once

#include <mutex>

namespace dovu {

// While raised, DovuLanguage::setCurrent leaves the stored preference alone. Process-wide and
// counted, so nested or concurrent raises from several threads balance out.
class DovuLanguagePersistenceGuard {
public:
    static DovuLanguagePersistenceGuard& shared();

    void raise();
    // Never goes below zero.
    void lower();
    bool isSuppressing() const;
    int suppressDepth() const;

private:
    DovuLanguagePersistenceGuard() = default;

    mutable std::mutex m_lock;
    int m_suppressDepth = 0; // Guarded by m_lock.
};

} // namespace dovu
