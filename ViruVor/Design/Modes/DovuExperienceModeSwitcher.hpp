#pragma once

#include "Platform/UI/Drawing/Color.hpp"
#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Design/Modes/DovuExperienceMode.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// A segmented control of experience modes. It only reports the choice; the host passes the
// new selection back in.
struct DovuExperienceModeSwitcher {
    DovuExperienceModeSwitcher(DovuExperienceMode selection, std::vector<DovuExperienceMode> modes,
                               platform::ui::Color accent, DovuLanguage language,
                               std::function<void(DovuExperienceMode)> onSelect);

    DovuExperienceMode selection;
    std::vector<DovuExperienceMode> modes;
    platform::ui::Color accent;
    DovuLanguage language;
    std::function<void(DovuExperienceMode)> onSelect;

    bool isThreeTier() const { return modes.size() > 2; }
    std::string tooltip() const;
    platform::ui::View body() const;

private:
    platform::ui::View segment(DovuExperienceMode mode) const;
};

// The tint of the ultra segment, whatever the accent.
inline constexpr platform::ui::Color dovuUltraTint = platform::ui::Color::hex(0xFF7A45);

// The clickable header of a collapsible group of sidebar tools.
struct DovuSidebarToolsDisclosureHeader {
    std::string title;
    bool isExpanded = false;
    std::optional<std::string> badge;
    platform::ui::Color tint;
    std::function<void()> onToggle;

    platform::ui::View body() const;
};

} // namespace dovu
