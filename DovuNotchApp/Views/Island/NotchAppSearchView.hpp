#pragma once

#include "DovuNotchApp/Views/Island/NotchIslandModel.hpp"
#include "Platform/UI/Views/View.hpp"

#include <vector>

namespace notch {

// Finds and launches an installed sibling app from inside the island: a search bar over a
// strip of app tiles. Return launches the best match, Escape or "Esc" ends the search.
struct NotchAppSearchView {
    const NotchIslandModel& model;

    platform::ui::View body() const;

    // The discovered apps that match the query, best first; every app for a blank query.
    std::vector<DiscoveredDovuApp> results() const;

private:
    platform::ui::View searchInputBar(std::size_t matchCount) const;
    platform::ui::View appResultTile(const DiscoveredDovuApp& app, bool isTopResult) const;
    platform::ui::View emptyResultsView() const;
};

} // namespace notch
