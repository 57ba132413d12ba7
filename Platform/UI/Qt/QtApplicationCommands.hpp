#pragma once

#include "Platform/UI/Windowing/ApplicationCommands.hpp"

#include <memory>

namespace platform::ui {

// Standard commands on Qt: text commands go to the focused text widget through its slots,
// window commands to the focused window. Linux desktops cannot hide other apps, so that command
// does nothing. Needs a QGuiApplication.
class QtApplicationCommands final : public ApplicationCommands {
public:
    QtApplicationCommands();
    ~QtApplicationCommands() override;

    void perform(StandardCommand command) override;
    bool isTextInputFocused() const override;
    void setShortcutHandler(std::function<bool(const KeyPress&)> handler) override;
    int runEventLoop() override;

private:
    class KeyFilter;
    std::unique_ptr<KeyFilter> m_filter;
};

} // namespace platform::ui
