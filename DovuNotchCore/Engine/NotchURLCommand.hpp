#pragma once

#include "DovuNotchCore/Models/NotchTab.hpp"

#include <optional>
#include <string_view>

namespace notch {

// A command that an orvonotch:// URL names.
struct NotchURLCommand {
    enum class Kind {
        expand,      // open the island, on `targetTab` when there is one
        tab,         // switch to `targetTab` and open the island
        collapse,    // close the island
        toggle,      // open when closed, close when open
        preferences, // open the preferences window
    };

    Kind kind = Kind::toggle;
    std::optional<NotchTab> targetTab; // always set for `tab`, optional for `expand`

    static NotchURLCommand expand(std::optional<NotchTab> tab = std::nullopt) { return {Kind::expand, tab}; }
    static NotchURLCommand tab(NotchTab tab) { return {Kind::tab, tab}; }
    static NotchURLCommand collapse() { return {Kind::collapse, std::nullopt}; }
    static NotchURLCommand toggle() { return {Kind::toggle, std::nullopt}; }
    static NotchURLCommand preferences() { return {Kind::preferences, std::nullopt}; }

    // The command of a URL, or none for another scheme, an unknown verb or a missing tab word.
    // A pure function of the text.
    static std::optional<NotchURLCommand> parse(std::string_view url);

    bool operator==(const NotchURLCommand&) const = default;
};

} // namespace notch
