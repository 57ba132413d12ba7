#pragma once

#include "Platform/Core/Notifications/LocalNotificationCenter.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <cstdint>
#include <memory>

namespace platform {
class MainQueue;
} // namespace platform

namespace dovu {

// Counts interface-language changes so a view that reads the counter is rebuilt with texts of
// the new language; the count rises one main-queue turn after the notice.
class DovuLanguageAwareUIState {
public:
    explicit DovuLanguageAwareUIState(
        platform::MainQueue& mainQueue,
        platform::LocalNotificationCenter& center = platform::LocalNotificationCenter::defaultCenter());
    virtual ~DovuLanguageAwareUIState();
    DovuLanguageAwareUIState(const DovuLanguageAwareUIState&) = delete;
    DovuLanguageAwareUIState& operator=(const DovuLanguageAwareUIState&) = delete;

    std::uint64_t languageRevision() const { return *m_revision; }
    platform::ChangeSignal& changed() { return *m_changed; }

protected:
    void publish() { m_changed->notify(); }

private:
    platform::LocalNotificationCenter& m_center;
    std::shared_ptr<std::uint64_t> m_revision = std::make_shared<std::uint64_t>(0);
    std::shared_ptr<platform::ChangeSignal> m_changed = std::make_shared<platform::ChangeSignal>();
    platform::LocalNotificationCenter::Token m_observer = 0;
};

// The pill's state: whether its wallet popover is open.
class DovuCreditsHeaderPillUIState : public DovuLanguageAwareUIState {
public:
    using DovuLanguageAwareUIState::DovuLanguageAwareUIState;

    bool isPopoverPresented() const { return m_isPopoverPresented; }
    void setPopoverPresented(bool presented) {
        m_isPopoverPresented = presented;
        publish();
    }

private:
    bool m_isPopoverPresented = false;
};

} // namespace dovu
