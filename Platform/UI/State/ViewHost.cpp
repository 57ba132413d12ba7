#include "Platform/UI/State/ViewHost.hpp"

#include "Platform/UI/Animation/Timeline.hpp"
#include "Platform/UI/State/RebuildScheduler.hpp"

#include <chrono>
#include <utility>

namespace platform::ui {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

ViewHost::ViewHost(Builder builder, MainQueue& mainQueue, const TextSystem& textSystem, Clock clock)
    : m_builder(std::move(builder)), m_textSystem(textSystem),
      m_scheduler(std::make_shared<RebuildScheduler>(
          mainQueue, [this](std::optional<Animation> animation) { markForRebuild(std::move(animation)); })),
      m_store(std::make_shared<StateStore>(m_scheduler)), m_clock(clock ? std::move(clock) : Clock(steadySeconds)) {}

ViewHost::~ViewHost() {
    m_subscriptions.clear();
    // Posted rebuilds find the scheduler gone.
    m_scheduler.reset();
}

void ViewHost::invalidate() {
    markForRebuild(currentTransactionAnimation());
}

void ViewHost::markForRebuild(std::optional<Animation> animation) {
    if (animation) {
        m_transaction = std::move(animation);
    }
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
    const double now = m_clock();
    const bool timelineDue = m_store->wantsFrames() && now != m_builtAt;
    if (m_needsBuild || !m_tree || m_tree->size() != size || timelineDue) {
        rebuild(size, environment, now);
    } else {
        m_animator.present(*m_tree, now);
    }
    return *m_tree;
}

void ViewHost::rebuild(Size size, const EnvironmentValues& environment, double now) {
    m_needsBuild = false;
    m_builtAt = now;
    ++m_buildCount;
    EnvironmentValues values = environment;
    values.set(stateStoreKey, m_store);
    values.set(frameTimeKey, now);
    m_store->beginPass();
    auto tree = std::make_unique<LayoutTree>(platform::ui::layout(m_builder(), size, m_textSystem, values));
    m_animator.update(m_tree.get(), *tree, std::exchange(m_transaction, std::nullopt), now);
    m_tree = std::move(tree);
    m_store->endPass();
}

bool ViewHost::isAnimating() const {
    return m_animator.isAnimating() || m_store->wantsFrames();
}

} // namespace platform::ui
