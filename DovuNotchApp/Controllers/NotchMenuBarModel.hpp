#pragma once

#include "DovuNotchCore/Models/NotchTab.hpp"
#include "DovuNotchCore/Models/NotchVisualState.hpp"
#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <optional>

namespace notch {

// What the tray item reads of the view model and the commands its menu gives.
class NotchMenuBarModel {
public:
    virtual ~NotchMenuBarModel() = default;

    virtual bool isEnabled() const = 0;
    virtual NotchVisualState visualState() const = 0;
    virtual bool isPinnedOpen() const = 0;
    virtual bool hasSuiteCards() const = 0;
    // Whether the current track plays; none without a track.
    virtual std::optional<bool> mediaIsPlaying() const = 0;
    virtual dovu::DovuLanguage language() const = 0;
    virtual NotchTab activeTab() const = 0;
    // Told after every change of what the item shows.
    virtual platform::ChangeSignal& changed() = 0;

    virtual void toggleIsland() = 0;
    virtual void togglePin() = 0;
    // Selects the tab, opens the island unpinned and refreshes the tab.
    virtual void openTab(NotchTab tab) = 0;
    // Saves the flipped setting through the settings update.
    virtual void setEnabled(bool enabled) = 0;
};

} // namespace notch
