#include "ViruVor/Design/Chrome/DovuAppActivationDelegate.hpp"

#include "Platform/Core/Bundle/InfoPlist.hpp"
#include "ViruVor/System/DovuAppLogger.hpp"

namespace dovu {

DovuAppActivationDelegate::DovuAppActivationDelegate(DovuActivationApplication& application, DovuLaunchFacts facts,
                                                     platform::LocalNotificationCenter& notifications)
    : m_application(application), m_facts(std::move(facts)), m_notifications(notifications) {}

std::string DovuAppActivationDelegate::applicationName(const DovuLaunchFacts& facts) {
    const auto info = platform::InfoPlist::read(facts.bundle.infoPlistPath()).valueOr(platform::InfoPlist{});
    if (auto name = info.string("CFBundleDisplayName")) {
        return *name;
    }
    if (auto name = info.string("CFBundleName")) {
        return *name;
    }
    return facts.processName;
}

std::string DovuAppActivationDelegate::launchLine(const std::string& name, const DovuAppVersion& version,
                                                  std::string_view operatingSystemVersion) {
    return name + " v" + version.shortVersion + " (" + version.buildNumber + ")" + " launched (" +
           std::string(operatingSystemVersion) + ")";
}

void DovuAppActivationDelegate::bringStudioWindowToFront(DovuActivationApplication& application) {
    for (auto* window : application.windows()) {
        if (window->canBecomeMain() && !window->isPanel()) {
            if (window->isMinimized()) {
                window->restore();
            }
            window->makeKeyAndOrderFront();
            return;
        }
    }
}

void DovuAppActivationDelegate::applicationDidFinishLaunching() {
    const auto name = applicationName(m_facts);
    const auto version = DovuAppVersion::current(m_facts.bundle, "1.0.0", "100");
    DovuAppLogger::shared(name)->info(launchLine(name, version, m_facts.operatingSystemVersion), "lifecycle");
    m_application.becomeRegularApplication();
    auto& application = m_application;
    m_application.runOnMainAfter(0.1, [&application] {
        application.activateIgnoringOtherApps();
        bringStudioWindowToFront(application);
    });
}

bool DovuAppActivationDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    m_application.activateIgnoringOtherApps();
    if (hasVisibleWindows) {
        bringStudioWindowToFront(m_application);
    } else {
        m_notifications.post(dovuReopenStudioWindow);
    }
    return true;
}

} // namespace dovu
