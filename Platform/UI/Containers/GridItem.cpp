#include "Platform/UI/Containers/GridItem.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

struct Column {
    const GridItem* item;
    double length = 0;
    bool settled = false;
};

} // namespace

std::vector<GridTrack> resolveGridTracks(const std::vector<GridItem>& items, double available) {
    double fixedLength = 0;
    double flexibleMinimum = 0;
    double spacing = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const GridItem& item = items[index];
        if (item.kind == GridItem::Kind::fixed) {
            fixedLength += item.minimum;
        } else if (item.kind == GridItem::Kind::flexible) {
            flexibleMinimum += item.minimum;
        }
        if (index + 1 < items.size()) {
            spacing += item.spacing;
        }
    }

    std::vector<Column> columns;
    for (const GridItem& item : items) {
        if (item.kind != GridItem::Kind::adaptive) {
            columns.push_back(
                {&item, item.kind == GridItem::Kind::fixed ? item.minimum : 0, item.kind == GridItem::Kind::fixed});
            continue;
        }
        const double room = std::max(0.0, available - fixedLength - flexibleMinimum - spacing);
        const double count = std::max(1.0, std::floor((room + item.spacing) / (item.minimum + item.spacing)));
        const double length =
            std::clamp((room - (count - 1) * item.spacing) / count, item.minimum, std::max(item.minimum, item.maximum));
        for (int column = 0; column < static_cast<int>(count); ++column) {
            columns.push_back({&item, length, true});
        }
        spacing += (count - 1) * item.spacing;
        fixedLength += count * length;
    }

    // Flexible columns share the rest evenly; one held at a limit gives its share back.
    double rest = available - fixedLength - spacing;
    for (bool changed = true; changed;) {
        changed = false;
        const auto open = std::count_if(columns.begin(), columns.end(), [](const Column& c) { return !c.settled; });
        if (open == 0) {
            break;
        }
        const double share = std::max(0.0, rest / static_cast<double>(open));
        for (Column& column : columns) {
            if (column.settled) {
                continue;
            }
            const double clamped = std::clamp(share, column.item->minimum, column.item->maximum);
            if (clamped != share) {
                column.length = clamped;
                column.settled = true;
                rest -= clamped;
                changed = true;
            }
        }
        if (!changed) {
            for (Column& column : columns) {
                if (!column.settled) {
                    column.length = share;
                    column.settled = true;
                }
            }
        }
    }

    std::vector<GridTrack> tracks;
    double offset = 0;
    for (const Column& column : columns) {
        tracks.push_back({offset, column.length});
        offset += column.length + column.item->spacing;
    }
    return tracks;
}

} // namespace platform::ui
