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

    // The tree at `size` with its animations at the clock's time, built again first when
    // invalidated, resized or showing a view that changes with time; `environment` is used
    // for that build.
    const LayoutTree& layout(Size size, const EnvironmentValues& environment = {});
    const LayoutTree* tree() const { return m_tree.get(); }
    // Whether frames are wanted: something animates or a view changes with time. An idle tree
    // wants none.
    bool isAnimating() const;
    bool needsLayout() const { return m_needsBuild; }
    int buildCount() const { return m_buildCount; }
    const StateStore& store() const { return *m_store; }

private:
    void markForRebuild(std::optional<Animation> animation);
    void rebuild(Size size, const EnvironmentValues& environment, double now);

    Builder m_builder;
    const TextSystem& m_textSystem;
    std::shared_ptr<RebuildScheduler> m_scheduler;
    std::shared_ptr<StateStore> m_store;
    std::vector<Subscription> m_subscriptions;
    Clock m_clock;
    Animator m_animator;
    std::unique_ptr<LayoutTree> m_tree;
    // The animation the next build's changes move with.
    std::optional<Animation> m_transaction;
    double m_builtAt = 0;
    bool m_needsBuild = true;
    int m_buildCount = 0;
};

} // namespace platform::ui
