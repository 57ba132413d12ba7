#pragma once

#include "Platform/UI/Animation/Animation.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::ui {

// Moves a host's tree from one build to the next: values of nodes that keep their identity
// (frames, opacity, scale, colours) go from what was shown to the new ones over the animation
// of the change; inserted and removed views play their transitions, removed ones drawing on
// until theirs ends. Times are seconds on the host's clock.
class Animator {
public:
    // `tree` is the new build, `previous` the one shown until now (its removed views are taken
    // out of it). `transaction` is the animation of the change (withAnimation), if any.
    void update(LayoutTree* previous, LayoutTree& tree, std::optional<Animation> transaction, double now);
    // Writes the values at `now` into the tree; finished animations end on their targets.
    void present(LayoutTree& tree, double now);
    // Whether anything still moves (frames are wanted).
    bool isAnimating() const;

private:
    struct Track {
        AnimatableData from;
        AnimatableData to;
        Animation animation;
        double start = 0;

        AnimatableData at(double now) const;
        bool isFinished(double now) const { return animation.isFinished(now - start); }
    };
    struct Record {
        AnimatableData frame;
        AnimatableData data;
        std::optional<Track> frameTrack;
        std::optional<Track> dataTrack;
        std::optional<AnimationKey> key;
        bool isTransition = false;
        std::uint64_t pass = 0;
    };
    struct Departing {
        std::unique_ptr<Element> element;
        // Identities of its old ancestors, nearest first.
        std::vector<std::uint64_t> ancestors;
        Track track;
        DepartingElement placement;
    };
    using Index = std::unordered_map<std::uint64_t, Element*>;

    void visit(Element& element, std::optional<Animation> animation, double now);
    void collectRemoved(Element& element, std::optional<Animation> animation, std::vector<std::uint64_t>& ancestors,
                        const Index& index, double now);
    void place(Departing& departing, const Index& index) const;
    void publishDeparting(LayoutTree& tree) const;

    std::unordered_map<std::uint64_t, Record> m_records;
    // Keyed animations whose key changed in the latest update.
    std::unordered_set<std::uint64_t> m_changedKeys;
    std::vector<Departing> m_departing;
    std::uint64_t m_pass = 0;
};

} // namespace platform::ui
