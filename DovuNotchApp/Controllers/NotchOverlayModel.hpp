#pragma once

#include "DovuNotchCore/Engine/NotchStateMachine.hpp"
#include "DovuNotchCore/Models/NotchDisplayGeometry.hpp"
#include "DovuNotchCore/Models/NotchTab.hpp"
#include "Platform/Core/Time/Scheduler.hpp"

#include <filesystem>
#include <vector>

namespace notch {

// What the overlay panel reads of the view model and what it sends back: state-machine
// events, ending the search, and dropped files for the shelf.
class NotchOverlayModel {
public:
    virtual ~NotchOverlayModel() = default;

    virtual bool isHidden() const = 0;
    // The island is enabled in the settings.
    virtual bool isEnabled() const = 0;
    virtual NotchDisplayGeometry geometry() const = 0;
    virtual NotchVisualState visualState() const = 0;
    virtual bool isPinnedOpen() const = 0;
    // Opened by a click or the hot key, not by the pointer resting on it.
    virtual bool isClickOpened() const = 0;
    virtual bool isSearchActive() const = 0;

    virtual void applyStateEvent(const NotchStateMachine::Event& event) = 0;
    // The same for what the pointer did at `occurredAt`: a hover delay it starts counts from then.
    virtual void applyPointerEvent(const NotchStateMachine::Event& event, platform::SystemTime occurredAt) = 0;
    // Leaves the in-island search with an empty query; the island stays open.
    virtual void endSearch() = 0;
    virtual void addShelfFiles(const std::vector<std::filesystem::path>& files) = 0;
    virtual void selectTab(NotchTab tab) = 0;
};

} // namespace notch
