#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

namespace dovu {

// Whether a language control shows "follow the system" as chosen; one per control, kept as
// long as the control's identity.
class DovuLanguagePickerState {
public:
    DovuLanguagePickerState();

    bool isFollowingSystem() const { return m_isFollowingSystem; }
    void setFollowingSystem(bool following);
    // Re-reads the stored preference; observers are woken only when the answer changed.
    void syncFromDefaults();

    platform::ChangeSignal& changed() { return m_changed; }

private:
    bool m_isFollowingSystem;
    platform::ChangeSignal m_changed;
};

} // namespace dovu
