#include "ViruVor/Design/Menu/DovuAppKitLauncher.hpp"

namespace dovu {

namespace {

std::unique_ptr<DovuApplicationDelegate>& strongDelegate() {
    static std::unique_ptr<DovuApplicationDelegate> kept;
    return kept;
}

std::unique_ptr<DovuAppMenuController>& strongMenuController() {
    static std::unique_ptr<DovuAppMenuController> kept;
    return kept;
}

} // namespace

int DovuAppKitLauncher::run(std::unique_ptr<DovuApplicationDelegate> delegate, DovuAppMenuConfiguration configuration,
                            platform::ui::ApplicationCommands& commands, platform::MainQueue& queue) {
    strongDelegate() = std::move(delegate);
    strongMenuController() = std::make_unique<DovuAppMenuController>(std::move(configuration), commands);
    commands.setShortcutHandler([menu = strongMenuController().get()](const platform::ui::KeyPress& press) {
        return menu->performShortcut(press);
    });
    if (auto* launched = strongDelegate().get()) {
        queue.post([launched] { launched->applicationDidFinishLaunching(); });
    }
    return commands.runEventLoop();
}

const DovuAppMenuController* DovuAppKitLauncher::menuController() {
    return strongMenuController().get();
}

DovuApplicationDelegate* DovuAppKitLauncher::delegate() {
    return strongDelegate().get();
}

} // namespace dovu
