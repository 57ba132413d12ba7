#pragma once

#include "Platform/UI/Geometry/Alignment.hpp"

namespace platform::ui {

enum class Edge { top, leading, bottom, trailing };

// How a view looks at the far end of its transition: just inserted, or just about to go.
struct TransitionEffect {
    double opacity = 1;
    Point offset;
    // Further offset in units of the view's own size (move from an edge is one size out).
    Point sizeOffset;
    double scale = 1;
    UnitPoint anchor = UnitPoint::center;

    TransitionEffect combined(const TransitionEffect& other) const {
        return {opacity * other.opacity,
                {offset.x + other.offset.x, offset.y + other.offset.y},
                {sizeOffset.x + other.sizeOffset.x, sizeOffset.y + other.sizeOffset.y},
                scale * other.scale,
                scale != 1 ? anchor : other.anchor};
    }
};

// What an inserted or removed view does while the change that inserts or removes it animates.
struct Transition {
    TransitionEffect insertion;
    TransitionEffect removal;

    static Transition identity() { return {}; }
    static Transition opacity() { return symmetric({.opacity = 0}); }
    static Transition move(Edge edge) {
        switch (edge) {
        case Edge::top:
            return symmetric({.sizeOffset = {0, -1}});
        case Edge::bottom:
            return symmetric({.sizeOffset = {0, 1}});
        case Edge::leading:
            return symmetric({.sizeOffset = {-1, 0}});
        case Edge::trailing:
            return symmetric({.sizeOffset = {1, 0}});
        }
        return {};
    }
    static Transition offset(double x, double y) { return symmetric({.offset = {x, y}}); }
    static Transition scale(double amount = 0, UnitPoint anchor = UnitPoint::center) {
        return symmetric({.scale = amount, .anchor = anchor});
    }
    static Transition asymmetric(const Transition& insertion, const Transition& removal) {
        return {insertion.insertion, removal.removal};
    }
    Transition combined(const Transition& other) const {
        return {insertion.combined(other.insertion), removal.combined(other.removal)};
    }

private:
    static Transition symmetric(TransitionEffect effect) { return {effect, effect}; }
};

} // namespace platform::ui
