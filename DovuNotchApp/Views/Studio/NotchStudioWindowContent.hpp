#pragma once

#include "DovuNotchApp/Views/Studio/NotchSettingsDragCoalescer.hpp"
#include "DovuNotchApp/Views/Studio/NotchStudioModel.hpp"
#include "DovuNotchApp/Views/Studio/NotchStudioUIState.hpp"
#include "Platform/Core/HotKeys/DesktopHotKeyChooser.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <memory>

namespace platform {
class Clipboard;
class FileRevealer;
class Scheduler;
} // namespace platform

namespace dovu {
class DovuAppLogger;
}

namespace notch {

class NotchViewModel;

// The studio as the preferences window shows it for the whole run: its own state, the slider
// coalescing and the view model's operations behind every control. Everything it is given must
// outlive it. Main thread only.
class NotchStudioWindowContent {
public:
    struct Services {
        platform::Scheduler& scheduler;
        // None leaves the URL pills without an effect.
        platform::Clipboard* clipboard = nullptr;
        // The app's runtime log, shown in the version-and-logs section; none shows nothing there.
        std::shared_ptr<dovu::DovuAppLogger> logger;
        // Shows the log folder; none leaves the Folder button without effect.
        platform::FileRevealer* revealer = nullptr;
        // The feedback form's opener; none uses the desktop's browser.
        std::function<void(const std::string&)> openURL;
        // The program's version, read each time the studio is built.
        std::function<dovu::DovuAppVersion()> version;
        // How the hot key reaches the app, read each time the studio is built.
        std::function<platform::HotKeyRoute()> hotKeyRoute;
        // Who tells the app of full-screen windows, read each time the studio is built.
        std::function<platform::ui::FullScreenSource()> fullScreenSource;
    };

    NotchStudioWindowContent(NotchViewModel& viewModel, Services services);

    // What the studio shows now, with its controls bound to the view model.
    NotchStudioModel model() const;
    // The studio, rebuilt whenever the view model, its own state or a waiting slider value changes.
    platform::ui::View body();

    NotchStudioUIState& uiState() { return *m_uiState; }
    NotchSettingsDragCoalescer& coalescer() { return m_coalescer; }

private:
    NotchViewModel& m_viewModel;
    Services m_services;
    std::shared_ptr<NotchStudioUIState> m_uiState = std::make_shared<NotchStudioUIState>();
    NotchSettingsDragCoalescer m_coalescer;
    std::shared_ptr<const NotchStudioActions> m_actions;
};

} // namespace notch
