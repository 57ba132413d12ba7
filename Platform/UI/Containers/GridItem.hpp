#pragma once

#include "Platform/UI/Layout/Proposal.hpp"

#include <vector>

namespace platform::ui {

// One column of a vertical grid (one row of a horizontal one), and the space after it.
struct GridItem {
    enum class Kind {
        fixed,
        // Shares what the fixed columns leave, within its limits.
        flexible,
        // As many columns of at least `minimum` as fit in what the others leave.
        adaptive,
    };

    Kind kind = Kind::flexible;
    double minimum = 10;
    double maximum = infinity;
    double spacing = 8;

    static GridItem fixed(double length, double spacing = 8) { return {Kind::fixed, length, length, spacing}; }
    static GridItem flexible(double minimum = 10, double maximum = infinity, double spacing = 8) {
        return {Kind::flexible, minimum, maximum, spacing};
    }
    static GridItem adaptive(double minimum, double maximum = infinity, double spacing = 8) {
        return {Kind::adaptive, minimum, maximum, spacing};
    }
};

// A resolved column: where it starts from the grid's edge and how long it is.
struct GridTrack {
    double offset = 0;
    double length = 0;
};

// The columns the items make across `available` points, adaptive items expanded.
std::vector<GridTrack> resolveGridTracks(const std::vector<GridItem>& items, double available);

} // namespace platform::ui
