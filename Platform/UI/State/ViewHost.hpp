#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "Platform/UI/Animation/Animator.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/State/StateStore.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace platform::ui {

class RebuildScheduler;
class TextSystem;

// Owns a view tree for a window (or a test): builds and lays it out when asked after a change,
// keeps the views' state between builds, runs their lifecycle actions and animates from one
// build to the next. Main thread only, except that observed signals may notify from any thread.
class ViewHost {
public:
    using Builder = std::function<View()>;
    // Seconds, never going back; a steady clock unless a test passes its own.
    using Clock = std::function<double()>;

    ViewHost(Builder builder, MainQueue& mainQueue, const TextSystem& textSystem, Clock clock = {});
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // Called whenever the tree needs building again (a window asks for a paint).
    std::function<void()> onNeedsLayout;

    // The tree is built again at the next layout(); inside withAnimation the changes animate.
    void invalidate();
    // Rebuilds (once per burst, on the main queue) whenever `signal` notifies.
    void observe(ChangeSignal& signal);

    // The tree at `size` at the clock's time: built again first when invalidated (`environment`
    // is used for that build), laid out again without a build when only the size changed (a
    // window's frame sliding); otherwise its animations are presented and its time-driven views
    // that are due refreshed in place, without building the rest again.
    const LayoutTree& layout(Size size, const EnvironmentValues& environment = {});
    const LayoutTree* tree() const { return m_tree.get(); }
    // The drawing of the tree as it stands, kept between frames: made again after a build or
    // while an animation runs, patched in place where a time-driven view was refreshed.
    const DisplayList& displayList();
    // Where the drawing made last paints otherwise than the one made before it, in the tree's
    // points: a build after a small change repaints only there. None for all of the tree (the
    // first drawing, a new size, changes that cannot be placed).
    const std::optional<std::vector<Rect>>& changedAreas() const { return m_changedAreas; }
    // When the tree next changes by itself, in seconds on the host's clock: a time not after the
    // latest layout means the next frame (an animation runs, or a view changes on every frame),
    // a later one a view that changes slowly; none when the tree is idle. A view's change may
    // wait for another's coming within a tenth of the time its content was shown for, so both
    // are drawn on one frame.
    std::optional<double> nextChange() const;
    // What a layout at `now` would change without a build: the whole tree while an animation
    // runs, else the rectangles of the time-driven views then due (with room for antialiasing).
    std::vector<Rect> changedRects(double now) const;
    // Whether the tree changes by itself at all (an animation or a time-driven view).
    bool isAnimating() const { return nextChange().has_value(); }
    bool needsLayout() const { return m_needsBuild; }
    int buildCount() const { return m_buildCount; }
    // Counts the trees laid out anew: the builds and the layouts of a built tree at a new size.
    int layoutCount() const { return m_layoutCount; }
    // Counts the drawings made anew; a time-driven view patched in place keeps the count, and
    // everything ahead of `firstTimelineCommand()` stays as it was.
    int drawingCount() const { return m_drawingCount; }
    // Where the first time-driven view's commands start in the drawing, when one draws.
    std::optional<std::size_t> firstTimelineCommand() const;
    // Seconds on the host's clock.
    double now() const { return m_clock(); }
    const StateStore& store() const { return *m_store; }

private:
    // A time-driven view of the tree and the frame its content was last laid out in.
    struct TimelineSlot {
        Element* element = nullptr;
        Rect placed;
        // Where its commands lie in m_displayList (none while it draws nothing).
        std::optional<std::pair<std::size_t, std::size_t>> commands;
    };

    void markForRebuild(std::optional<Animation> animation);
    void rebuild(Size size, const EnvironmentValues& environment, double now);
    void resize(Size size, const EnvironmentValues& environment, double now);
    void collectTimelines(Element& element);
    // Refreshes the views due at `now` and those an animation moved out of their frame; answers
    // false, having stopped, when one changed size.
    bool refreshTimelines(double now);
    // Draws a refreshed view's commands again in place of its old ones.
    void patchDisplayList(TimelineSlot& slot);
    // The drawing must be made again; the one made last is kept to compare the next with.
    void dropDisplayList();

    Builder m_builder;
    const TextSystem& m_textSystem;
    std::shared_ptr<RebuildScheduler> m_scheduler;
    std::shared_ptr<StateStore> m_store;
    std::vector<Subscription> m_subscriptions;
    Clock m_clock;
    Animator m_animator;
    std::unique_ptr<LayoutTree> m_tree;
    // The drawing of m_tree; none when it must be made again.
    std::optional<DisplayList> m_displayList;
    // The drawing dropped last and the size of its tree, until the next is made.
    std::optional<DisplayList> m_droppedDisplayList;
    Size m_displayListSize;
    std::optional<std::vector<Rect>> m_changedAreas;
    // The outermost time-driven views of m_tree (nested ones follow their outer view).
    std::vector<TimelineSlot> m_timelines;
    // Identities of time-driven views seen changing size: each of their changes repaints all.
    std::unordered_set<std::uint64_t> m_reflowingTimelines;
    // The animation the next build's changes move with.
    std::optional<Animation> m_transaction;
    double m_laidOutAt = 0;
    bool m_needsBuild = true;
    int m_buildCount = 0;
    int m_layoutCount = 0;
    int m_drawingCount = 0;
};

} // namespace platform::ui
