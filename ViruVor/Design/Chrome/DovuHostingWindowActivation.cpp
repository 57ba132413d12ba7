#include "ViruVor/Design/Chrome/DovuHostingWindowActivation.hpp"

#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Qt/QtDelayedTask.hpp"

namespace dovu {

using platform::ui::HostingWindow;
using platform::ui::WindowKind;

class DovuHostingWindowActivation::Window final : public DovuActivationWindow {
public:
    explicit Window(HostingWindow& window) : m_window(window) {}
    bool canBecomeMain() const override { return m_window.kind() == WindowKind::titled; }
    bool isPanel() const override { return m_window.kind() != WindowKind::titled; }
    bool isMinimized() const override { return m_window.isMinimized(); }
    void restore() override { m_window.restore(); }
    void makeKeyAndOrderFront() override { m_window.raise(); }

private:
    HostingWindow& m_window;
};

DovuHostingWindowActivation::DovuHostingWindowActivation() = default;
DovuHostingWindowActivation::~DovuHostingWindowActivation() = default;

std::vector<DovuActivationWindow*> DovuHostingWindowActivation::windows() const {
    m_windows.clear();
    std::vector<DovuActivationWindow*> result;
    for (HostingWindow* window : HostingWindow::all()) {
        m_windows.push_back(std::make_unique<Window>(*window));
        result.push_back(m_windows.back().get());
    }
    return result;
}

void DovuHostingWindowActivation::activateIgnoringOtherApps() {
    // Raising the studio window asks the window manager for focus; there is no app-wide step.
}

void DovuHostingWindowActivation::becomeRegularApplication() {}

void DovuHostingWindowActivation::runOnMainAfter(double seconds, std::function<void()> task) {
    platform::ui::runOnMainAfter(seconds, std::move(task));
}

bool DovuHostingWindowActivation::hasVisibleWindows() {
    for (const HostingWindow* window : HostingWindow::all()) {
        if (window->isVisible()) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> dovuInstanceMessages(std::vector<std::string> urls) {
    if (urls.empty()) {
        return {std::string(dovuReopenInstanceMessage)};
    }
    return urls;
}

bool dovuHandleInstanceMessage(const std::string& message, DovuApplicationDelegate& delegate, bool hasVisibleWindows) {
    if (message != dovuReopenInstanceMessage) {
        return false;
    }
    delegate.applicationShouldHandleReopen(hasVisibleWindows);
    return true;
}

} // namespace dovu
