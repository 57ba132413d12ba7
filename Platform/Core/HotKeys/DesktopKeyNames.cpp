#include "Platform/Core/HotKeys/DesktopKeyNames.hpp"

#include <array>
#include <map>

namespace platform {
namespace {

// Qt's codes of keys without a character.
constexpr int qtEscape = 0x01000000;
constexpr int qtTab = 0x01000001;
constexpr int qtBackspace = 0x01000003;
constexpr int qtReturn = 0x01000004;
constexpr int qtDelete = 0x01000007;
constexpr int qtHome = 0x01000010;
constexpr int qtEnd = 0x01000011;
constexpr int qtLeft = 0x01000012;
constexpr int qtUp = 0x01000013;
constexpr int qtRight = 0x01000014;
constexpr int qtDown = 0x01000015;
constexpr int qtPageUp = 0x01000016;
constexpr int qtPageDown = 0x01000017;
constexpr int qtF1 = 0x01000030;

constexpr int qtShift = 0x02000000;
constexpr int qtControl = 0x04000000;
constexpr int qtAlt = 0x08000000;
constexpr int qtMeta = 0x10000000;

// The virtual key codes name keys by their place on a US keyboard.
const std::map<std::uint32_t, DesktopKey>& keys() {
    static const std::map<std::uint32_t, DesktopKey> table = {
        {0, {"a", 'A'}},
        {1, {"s", 'S'}},
        {2, {"d", 'D'}},
        {3, {"f", 'F'}},
        {4, {"h", 'H'}},
        {5, {"g", 'G'}},
        {6, {"z", 'Z'}},
        {7, {"x", 'X'}},
        {8, {"c", 'C'}},
        {9, {"v", 'V'}},
        {11, {"b", 'B'}},
        {12, {"q", 'Q'}},
        {13, {"w", 'W'}},
        {14, {"e", 'E'}},
        {15, {"r", 'R'}},
        {16, {"y", 'Y'}},
        {17, {"t", 'T'}},
        {18, {"1", '1'}},
        {19, {"2", '2'}},
        {20, {"3", '3'}},
        {21, {"4", '4'}},
        {22, {"6", '6'}},
        {23, {"5", '5'}},
        {24, {"equal", '='}},
        {25, {"9", '9'}},
        {26, {"7", '7'}},
        {27, {"minus", '-'}},
        {28, {"8", '8'}},
        {29, {"0", '0'}},
        {30, {"bracketright", ']'}},
        {31, {"o", 'O'}},
        {32, {"u", 'U'}},
        {33, {"bracketleft", '['}},
        {34, {"i", 'I'}},
        {35, {"p", 'P'}},
        {36, {"Return", qtReturn}},
        {37, {"l", 'L'}},
        {38, {"j", 'J'}},
        {39, {"apostrophe", '\''}},
        {40, {"k", 'K'}},
        {41, {"semicolon", ';'}},
        {42, {"backslash", '\\'}},
        {43, {"comma", ','}},
        {44, {"slash", '/'}},
        {45, {"n", 'N'}},
        {46, {"m", 'M'}},
        {47, {"period", '.'}},
        {48, {"Tab", qtTab}},
        {49, {"space", ' '}},
        {50, {"grave", '`'}},
        {51, {"BackSpace", qtBackspace}},
        {53, {"Escape", qtEscape}},
        {96, {"F5", qtF1 + 4}},
        {97, {"F6", qtF1 + 5}},
        {98, {"F7", qtF1 + 6}},
        {99, {"F3", qtF1 + 2}},
        {100, {"F8", qtF1 + 7}},
        {101, {"F9", qtF1 + 8}},
        {103, {"F11", qtF1 + 10}},
        {105, {"F13", qtF1 + 12}},
        {107, {"F14", qtF1 + 13}},
        {109, {"F10", qtF1 + 9}},
        {111, {"F12", qtF1 + 11}},
        {113, {"F15", qtF1 + 14}},
        {115, {"Home", qtHome}},
        {116, {"Prior", qtPageUp}},
        {117, {"Delete", qtDelete}},
        {118, {"F4", qtF1 + 3}},
        {119, {"End", qtEnd}},
        {120, {"F2", qtF1 + 1}},
        {121, {"Next", qtPageDown}},
        {122, {"F1", qtF1}},
        {123, {"Left", qtLeft}},
        {124, {"Right", qtRight}},
        {125, {"Down", qtDown}},
        {126, {"Up", qtUp}},
    };
    return table;
}

// Each modifier bit in the desktops' spellings, in the order they are written.
struct ModifierNames {
    std::uint32_t bit;
    const char* gnome;
    const char* portal;
    const char* sway;
    const char* hyprland;
    int qt;
};
constexpr std::array<ModifierNames, 4> modifierNames{{
    {HotKeyModifier::control, "<Control>", "CTRL", "Ctrl", "CTRL", qtControl},
    {HotKeyModifier::option, "<Alt>", "ALT", "Mod1", "ALT", qtAlt},
    {HotKeyModifier::shift, "<Shift>", "SHIFT", "Shift", "SHIFT", qtShift},
    {HotKeyModifier::command, "<Super>", "LOGO", "Mod4", "SUPER", qtMeta},
}};

std::string joined(std::uint32_t modifiers, const char* ModifierNames::*spelling, const std::string& separator,
                   const std::string& key) {
    std::string text;
    for (const auto& names : modifierNames) {
        if (modifiers & names.bit) {
            text += names.*spelling + separator;
        }
    }
    return text + key;
}

} // namespace

std::optional<DesktopKey> desktopKeyFor(std::uint32_t keyCode) {
    const auto found = keys().find(keyCode);
    if (found == keys().end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string gnomeAccelerator(const DesktopKey& key, std::uint32_t modifiers) {
    return joined(modifiers, &ModifierNames::gnome, "", key.keysymName);
}

std::string portalTrigger(const DesktopKey& key, std::uint32_t modifiers) {
    return joined(modifiers, &ModifierNames::portal, "+", key.keysymName);
}

std::string swayBinding(const DesktopKey& key, std::uint32_t modifiers) {
    return joined(modifiers, &ModifierNames::sway, "+", key.keysymName);
}

std::string hyprlandModifiers(std::uint32_t modifiers) {
    std::string text = joined(modifiers, &ModifierNames::hyprland, " ", "");
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

int qtKeyCombination(const DesktopKey& key, std::uint32_t modifiers) {
    int combination = key.qtKey;
    for (const auto& names : modifierNames) {
        if (modifiers & names.bit) {
            combination |= names.qt;
        }
    }
    return combination;
}

std::string desktopShortcutId(HotKeyIdentity identity) {
    return "hotkey-" + std::to_string(identity.signature) + "-" + std::to_string(identity.id);
}

} // namespace platform
