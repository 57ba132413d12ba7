#pragma once

#include "ViruVor/Design/Chrome/DovuAppActivationDelegate.hpp"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class HostingWindow;
}

namespace dovu {

// The activation delegate's view of the app on the hosting windows: every hosting window in the
// order it was made; panels (overlay and floating) are never the studio window. A Linux app has
// a task-bar entry as soon as it shows a titled window, so becoming regular needs nothing.
class DovuHostingWindowActivation final : public DovuActivationApplication {
public:
    DovuHostingWindowActivation();
    ~DovuHostingWindowActivation() override;

    std::vector<DovuActivationWindow*> windows() const override;
    void activateIgnoringOtherApps() override;
    void becomeRegularApplication() override;
    void runOnMainAfter(double seconds, std::function<void()> task) override;

    // Any hosting window is on screen.
    static bool hasVisibleWindows();

private:
    class Window;
    mutable std::vector<std::unique_ptr<Window>> m_windows;
};

// The messages a start hands to the running instance: its URLs, or the reopen request when it
// was started without any.
std::vector<std::string> dovuInstanceMessages(std::vector<std::string> urls);
// A later start's message: the reopen request goes to the delegate's reopen; answers whether
// it was that request (other messages are the app's URLs).
bool dovuHandleInstanceMessage(const std::string& message, DovuApplicationDelegate& delegate, bool hasVisibleWindows);

// What a start without URLs hands over.
inline constexpr std::string_view dovuReopenInstanceMessage = "reopen";

} // namespace dovu
