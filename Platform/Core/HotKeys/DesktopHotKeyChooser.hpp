#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How the hot key reaches the app.
enum class HotKeyWay {
    // The desktop is still being asked.
    choosing,
    // An X key grab: every window of an X session, only X windows of a Wayland one.
    keyGrab,
    shortcutsPortal,
    kdeGlobalShortcuts,
    // A custom shortcut of GNOME's that runs the toggle command.
    gnomeCustomShortcut,
    // The compositor has no way to ask: the user adds a binding to its configuration (the X key
    // grab, where it can be had, still serves X windows).
    compositorBinding,
    unavailable,
};

struct HotKeyRoute {
    HotKeyWay way = HotKeyWay::unavailable;
    // The command a desktop-run shortcut runs, quoted for a shell.
    std::string command;
    // compositorBinding: the line to add to a compositor's configuration that this session's
    // compositor is known to read; empty for another compositor.
    std::string configurationLine;
};

// What the session is, from its environment.
struct DesktopSession {
    bool wayland = false;
    // XDG_CURRENT_DESKTOP's names, such as "GNOME" or "KDE".
    std::vector<std::string> desktops;
    bool sway = false;
    bool hyprland = false;
    std::string busAddress;

    static DesktopSession current();
    bool isDesktop(const std::string& name) const;
};

struct HotKeyRequest {
    // The key the app registers, for a compositor's configuration line.
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    // What toggles the app from outside: a program and its arguments.
    std::filesystem::path toggleProgram;
    std::vector<std::string> toggleArguments;
    // How the desktops' settings name the app and the shortcut.
    std::string appName;
    std::string shortcutName;
    // Told of refusals that come after registration, on a thread of the service.
    std::function<void(const std::string& line)> log;
    // KDE's global shortcuts answer a registration after registerHotKey has returned: told
    // whether the desktop granted it, or why not, on the calling thread's default main context.
    std::function<void(Result<void> outcome)> settled;
    // Opens the X key grab; none when the display cannot be reached.
    std::function<std::unique_ptr<GlobalHotKeyService>()> openKeyGrab;
    // Where GSettings looks for schemas; the system's schemas when empty.
    std::optional<std::filesystem::path> schemaDirectory;
};

struct HotKeyChoice {
    std::unique_ptr<GlobalHotKeyService> service;
    HotKeyRoute route;
};

// In an X session the key grab. In a Wayland session, where the grab does not see native
// windows, the desktop's own way, the first that answers: the shortcuts portal, KDE's global
// shortcuts, GNOME's custom shortcuts; else a binding the user adds to the compositor. `chosen`
// is told the choice once: in an X session before the constructor returns; in a Wayland
// session, whose bus is asked without waiting so that services slow to start hold nothing up,
// later, on the calling thread's default main context, where the calls run. Destroying the
// chooser drops a choice still being made.
class DesktopHotKeyChooser {
public:
    using Chosen = std::function<void(HotKeyChoice)>;

    DesktopHotKeyChooser(DesktopSession session, HotKeyRequest request, Chosen chosen);
    ~DesktopHotKeyChooser();
    DesktopHotKeyChooser(const DesktopHotKeyChooser&) = delete;
    DesktopHotKeyChooser& operator=(const DesktopHotKeyChooser&) = delete;

    struct Attempt;

private:
    std::shared_ptr<Attempt> m_attempt;
};

} // namespace platform
