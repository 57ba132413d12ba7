#pragma once

#include "Platform/UI/Views/View.hpp"

#include <functional>

namespace platform::ui {

// The commands a desktop app's standard menu items send to whatever has focus.
enum class StandardCommand {
    hideApplication,
    hideOtherApplications,
    unhideAllApplications,
    terminate,
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll,
    minimizeWindow,
    closeWindow,
    bringAllToFront,
};

// The running application as its menus see it: standard commands go to the focused window or
// text field, keys reach the shortcut handler before any window, and the event loop runs here.
class ApplicationCommands {
public:
    virtual ~ApplicationCommands() = default;

    virtual void perform(StandardCommand command) = 0;
    // A text field or editor of the focused window has keyboard focus.
    virtual bool isTextInputFocused() const = 0;
    // Called with every key pressed in any window of the app; answers whether it was used.
    virtual void setShortcutHandler(std::function<bool(const KeyPress&)> handler) = 0;
    // Runs the event loop until the app quits; answers its exit code.
    virtual int runEventLoop() = 0;
};

} // namespace platform::ui
