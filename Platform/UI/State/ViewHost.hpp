#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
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
// keeps the views' state between builds and runs their lifecycle actions. Main thread only,
// except that observed signals may notify from any thread.
class ViewHost {
public:
    using Builder = std::function<View()>;

    ViewHost(Builder builder, MainQueue& mainQueue, const TextSystem& textSystem);
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // Called whenever the tree needs building again (a window asks for a paint).
    std::function<void()> onNeedsLayout;

    // The tree is built again at the next layout().
    void invalidate();
    // Rebuilds (once per burst, on the main queue) whenever `signal` notifies.
    void observe(ChangeSignal& signal);

    // The tree at `size`, built again first when invalidated or resized; `environment` is used
    // for that build.
    const LayoutTree& layout(Size size, const EnvironmentValues& environment = {});
    const LayoutTree* tree() const { return m_tree ? &*m_tree : nullptr; }
    bool needsLayout() const { return m_needsBuild; }
    int buildCount() const { return m_buildCount; }
    const StateStore& store() const { return *m_store; }

private:
    Builder m_builder;
    const TextSystem& m_textSystem;
    std::shared_ptr<RebuildScheduler> m_scheduler;
    std::shared_ptr<StateStore> m_store;
    std::vector<Subscription> m_subscriptions;
    std::optional<LayoutTree> m_tree;
    bool m_needsBuild = true;
    int m_buildCount = 0;
};

} // namespace platform::ui
