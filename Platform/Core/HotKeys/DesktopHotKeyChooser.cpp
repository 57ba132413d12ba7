#include "Platform/Core/HotKeys/DesktopHotKeyChooser.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/Core/HotKeys/DesktopKeyNames.hpp"
#include "Platform/Core/HotKeys/GnomeCustomShortcutHotKeyService.hpp"
#include "Platform/Core/HotKeys/KGlobalAccelHotKeyService.hpp"
#include "Platform/Core/HotKeys/PortalGlobalHotKeyService.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Words of plain characters stay as they are, so the line reads as one would type it.
std::string shellQuoted(const std::string& word) {
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return g_ascii_isalnum(c) || std::string_view("/._-+=:,@%").find(c) != std::string_view::npos;
    });
    if (plain) {
        return word;
    }
    gchar* quoted = g_shell_quote(word.c_str());
    std::string text = quoted;
    g_free(quoted);
    return text;
}

std::string commandOf(const HotKeyRequest& request) {
    std::string command = shellQuoted(request.toggleProgram.string());
    for (const auto& argument : request.toggleArguments) {
        command += " " + shellQuoted(argument);
    }
    return command;
}

std::string configurationLine(const DesktopSession& session, const HotKeyRequest& request, const std::string& command) {
    const auto key = desktopKeyFor(request.keyCode);
    if (!key) {
        return {};
    }
    if (session.sway) {
        return "bindsym " + swayBinding(*key, request.modifiers) + " exec " + command;
    }
    if (session.hyprland) {
        return "bind = " + hyprlandModifiers(request.modifiers) + ", " + key->keysymName + ", exec, " + command;
    }
    return {};
}

} // namespace

DesktopSession DesktopSession::current() {
    DesktopSession session;
    session.wayland = !environment("WAYLAND_DISPLAY").empty() || environment("XDG_SESSION_TYPE") == "wayland";
    std::stringstream names(environment("XDG_CURRENT_DESKTOP"));
    for (std::string name; std::getline(names, name, ':');) {
        if (!name.empty()) {
            session.desktops.push_back(name);
        }
    }
    session.sway = !environment("SWAYSOCK").empty() || session.isDesktop("sway");
    session.hyprland = !environment("HYPRLAND_INSTANCE_SIGNATURE").empty() || session.isDesktop("Hyprland");
    session.busAddress = gio::sessionBusAddress();
    return session;
}

bool DesktopSession::isDesktop(const std::string& name) const {
    return std::any_of(desktops.begin(), desktops.end(), [&](const std::string& desktop) {
        return g_ascii_strcasecmp(desktop.c_str(), name.c_str()) == 0;
    });
}

HotKeyChoice chooseHotKeyService(const DesktopSession& session, const HotKeyRequest& request) {
    HotKeyChoice choice;
    choice.route.command = commandOf(request);
    const auto openKeyGrab = [&request] { return request.openKeyGrab ? request.openKeyGrab() : nullptr; };
    if (!session.wayland) {
        choice.service = openKeyGrab();
        choice.route.way = choice.service ? HotKeyWay::keyGrab : HotKeyWay::unavailable;
        return choice;
    }
    if (auto portal = PortalGlobalHotKeyService::connect(session.busAddress, request.shortcutName, request.log)) {
        choice.service = std::move(*portal);
        choice.route.way = HotKeyWay::shortcutsPortal;
        return choice;
    }
    if (auto kde = KGlobalAccelHotKeyService::connect(
            session.busAddress,
            {.component = "dovunotch", .componentFriendly = request.appName, .actionFriendly = request.shortcutName})) {
        choice.service = std::move(*kde);
        choice.route.way = HotKeyWay::kdeGlobalShortcuts;
        return choice;
    }
    if (session.isDesktop("GNOME")) {
        if (auto gnome = GnomeCustomShortcutHotKeyService::open({.name = request.shortcutName,
                                                                 .command = choice.route.command,
                                                                 .schemaDirectory = request.schemaDirectory})) {
            choice.service = std::move(*gnome);
            choice.route.way = HotKeyWay::gnomeCustomShortcut;
            return choice;
        }
    }
    choice.service = openKeyGrab();
    choice.route.way = HotKeyWay::compositorBinding;
    choice.route.configurationLine = configurationLine(session, request, choice.route.command);
    return choice;
}

} // namespace platform
