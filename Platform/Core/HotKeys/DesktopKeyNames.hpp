#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A hot key's key as the desktops name it: the X key symbol's name (which GNOME accelerators,
// the shortcuts portal and compositor configurations use) and Qt's key code (which KDE's global
// shortcuts take).
struct DesktopKey {
    const char* keysymName = "";
    int qtKey = 0;
};

// The key of a virtual key code (45 is N); none for a code no desktop key stands for.
std::optional<DesktopKey> desktopKeyFor(std::uint32_t keyCode);

// "<Control><Alt>n": GNOME's accelerator form.
std::string gnomeAccelerator(const DesktopKey& key, std::uint32_t modifiers);
// "CTRL+ALT+n": the shortcuts portal's trigger form.
std::string portalTrigger(const DesktopKey& key, std::uint32_t modifiers);
// "Ctrl+Mod1+n": sway's binding form.
std::string swayBinding(const DesktopKey& key, std::uint32_t modifiers);
// "CTRL ALT": the modifier list of a Hyprland binding.
std::string hyprlandModifiers(std::uint32_t modifiers);
// Qt's key code with its modifier bits.
int qtKeyCombination(const DesktopKey& key, std::uint32_t modifiers);

// "hotkey-<signature>-<id>": what a registration is known by in the desktop's shortcuts, the
// same on every run.
std::string desktopShortcutId(HotKeyIdentity identity);

} // namespace platform
