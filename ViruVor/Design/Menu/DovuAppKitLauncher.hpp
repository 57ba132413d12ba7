#pragma once

#include "Platform/Core/Threading/MainQueue.hpp"
#include "ViruVor/Design/Menu/DovuAppMenuController.hpp"
#include "ViruVor/Design/Menu/DovuApplicationDelegate.hpp"

#include <memory>

namespace dovu {

// The one call a suite app starts with: keeps the delegate and the menu for the whole process,
// sends every key of the app's windows to the menu's shortcuts, tells the delegate that launching
// finished once the event loop runs, and runs the loop. It sets nothing else up; showing windows
// and activating is the delegate's work.
class DovuAppKitLauncher {
public:
    static int run(std::unique_ptr<DovuApplicationDelegate> delegate, DovuAppMenuConfiguration configuration,
                   platform::ui::ApplicationCommands& commands, platform::MainQueue& queue);

    // The running app's menu, for windows and the status item to show; none before run().
    static const DovuAppMenuController* menuController();
    static DovuApplicationDelegate* delegate();
};

} // namespace dovu
