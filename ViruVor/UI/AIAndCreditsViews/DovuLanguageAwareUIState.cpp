#include "ViruVor/UI/AIAndCreditsViews/DovuLanguageAwareUIState.hpp"

#include "Platform/Core/Threading/MainQueue.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

namespace dovu {

DovuLanguageAwareUIState::DovuLanguageAwareUIState(platform::MainQueue& mainQueue,
                                                   platform::LocalNotificationCenter& center)
    : m_center(center) {
    std::weak_ptr<std::uint64_t> revision = m_revision;
    std::weak_ptr<platform::ChangeSignal> changed = m_changed;
    m_observer = m_center.addObserver(std::string(dovuLanguageDidChange),
                                      [&mainQueue, revision, changed](const platform::LocalNotification&) {
                                          mainQueue.post([revision, changed] {
                                              auto count = revision.lock();
                                              auto signal = changed.lock();
                                              if (count && signal) {
                                                  ++*count;
                                                  signal->notify();
                                              }
                                          });
                                      });
}

DovuLanguageAwareUIState::~DovuLanguageAwareUIState() {
    m_center.removeObserver(m_observer);
}

} // namespace dovu
