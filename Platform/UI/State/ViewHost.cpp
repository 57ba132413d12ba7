#include "Platform/UI/State/ViewHost.hpp"

#include "Platform/UI/State/RebuildScheduler.hpp"

namespace platform::ui {

ViewHost::ViewHost(Builder builder, MainQueue& mainQueue, const TextSystem& textSystem)
    : m_builder(std::move(builder)), m_textSystem(textSystem),
      m_scheduler(std::make_shared<RebuildScheduler>(mainQueue, [this] { invalidate(); })),
      m_store(std::make_shared<StateStore>(m_scheduler)) {}

ViewHost::~ViewHost() {
    m_subscriptions.clear();
    // Posted rebuilds find the scheduler gone.
    m_scheduler.reset();
}

void ViewHost::invalidate() {
    m_needsBuild = true;
    if (onNeedsLayout) {
        onNeedsLayout();
    }
}

void ViewHost::observe(ChangeSignal& signal) {
    m_subscriptions.push_back(signal.subscribe([scheduler = std::weak_ptr<RebuildScheduler>(m_scheduler)] {
        if (const auto locked = scheduler.lock()) {
            locked->schedule();
        }
    }));
}

const LayoutTree& ViewHost::layout(Size size, const EnvironmentValues& environment) {
    if (!m_needsBuild && m_tree && m_tree->size() == size) {
        return *m_tree;
    }
    m_needsBuild = false;
    ++m_buildCount;
    EnvironmentValues values = environment;
    values.set(stateStoreKey, m_store);
    m_store->beginPass();
    m_tree.emplace(platform::ui::layout(m_builder(), size, m_textSystem, values));
    m_store->endPass();
    return *m_tree;
}

} // namespace platform::ui
