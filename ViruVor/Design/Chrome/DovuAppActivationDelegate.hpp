#pragma once

#include "Platform/Core/Bundle/ProgramBundle.hpp"
#include "Platform/Core/Notifications/LocalNotificationCenter.hpp"
#include "ViruVor/Design/Menu/DovuApplicationDelegate.hpp"
#include "ViruVor/System/DovuAppVersion.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// Posted when the app is started again (the Dock reopen on the original platform) while no
// window is visible; the app creates or shows its studio window.
inline constexpr std::string_view dovuReopenStudioWindow = "com.ruvazevu.reopenStudioWindow";

// A top-level window as the delegate sees it.
class DovuActivationWindow {
public:
    virtual ~DovuActivationWindow() = default;
    virtual bool canBecomeMain() const = 0;
    virtual bool isPanel() const = 0;
    virtual bool isMinimized() const = 0;
    virtual void restore() = 0;
    virtual void makeKeyAndOrderFront() = 0;
};

// The running application as the delegate sees it; the windowing layer backs it.
class DovuActivationApplication {
public:
    virtual ~DovuActivationApplication() = default;
    // In the order the application lists them.
    virtual std::vector<DovuActivationWindow*> windows() const = 0;
    virtual void activateIgnoringOtherApps() = 0;
    // Shows the app in the task bar and with its menus.
    virtual void becomeRegularApplication() = 0;
    virtual void runOnMainAfter(double seconds, std::function<void()> task) = 0;
};

// What the launch line names.
struct DovuLaunchFacts {
    platform::ProgramBundle bundle;
    std::string processName;
    // The operating system's version string, as the system reports it.
    std::string operatingSystemVersion;
};

// The shared delegate of the suite's windowed apps: the launch line, the regular app, the studio
// window brought forward after launch and on reopen.
class DovuAppActivationDelegate final : public DovuApplicationDelegate {
public:
    DovuAppActivationDelegate(DovuActivationApplication& application, DovuLaunchFacts facts,
                              platform::LocalNotificationCenter& notifications);

    // CFBundleDisplayName, else CFBundleName, else the process name.
    static std::string applicationName(const DovuLaunchFacts& facts);
    static std::string launchLine(const std::string& name, const DovuAppVersion& version,
                                  std::string_view operatingSystemVersion);
    // The first window that can become main and is not a panel, restored, made key and raised.
    static void bringStudioWindowToFront(DovuActivationApplication& application);

    void applicationDidFinishLaunching() override;
    // A second start of the app; answers true like the platform's reopen.
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;

private:
    DovuActivationApplication& m_application;
    DovuLaunchFacts m_facts;
    platform::LocalNotificationCenter& m_notifications;
};

} // namespace dovu
