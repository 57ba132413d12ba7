#pragma once

#include "Platform/Core/Desktop/MotionPreference.hpp"

namespace fakes {

// The desktop's animation setting as a test sets it.
class FakeMotionPreference final : public platform::MotionPreference {
public:
    bool reducesMotion() const override { return m_reduces; }
    platform::ChangeSignal& changed() override { return m_changed; }

    void setReducesMotion(bool reduces) {
        if (m_reduces != reduces) {
            m_reduces = reduces;
            m_changed.notify();
        }
    }

private:
    bool m_reduces = false;
    platform::ChangeSignal m_changed;
};

} // namespace fakes
