#include "Platform/UI/State/StateStore.hpp"
#include "Platform/UI/Views/Node.hpp"

namespace platform::ui {

namespace {

class LifecycleNode final : public ModifierNode {
public:
    LifecycleNode(View content, Lifecycle lifecycle)
        : ModifierNode(std::move(content)), m_lifecycle(std::move(lifecycle)) {}

    void resolve(Element& self, LayoutPass& pass) const override {
        if (const auto& store = (*self.environment)[stateStoreKey]) {
            store->setLifecycle(self.identity, m_lifecycle);
        }
        ModifierNode::resolve(self, pass);
    }

private:
    Lifecycle m_lifecycle;
};

class ObservingNode final : public ModifierNode {
public:
    ObservingNode(View content, ChangeSignal& signal) : ModifierNode(std::move(content)), m_signal(signal) {}

    void resolve(Element& self, LayoutPass& pass) const override {
        if (const auto& store = (*self.environment)[stateStoreKey]) {
            store->observe(self.identity, m_signal);
        }
        ModifierNode::resolve(self, pass);
    }

private:
    ChangeSignal& m_signal;
};

View withLifecycle(const View& content, Lifecycle lifecycle) {
    return View(std::make_shared<LifecycleNode>(content, std::move(lifecycle)));
}

} // namespace

View View::onAppear(std::function<void()> action) const {
    return withLifecycle(*this, {.onAppear = std::move(action)});
}

View View::onDisappear(std::function<void()> action) const {
    return withLifecycle(*this, {.onDisappear = std::move(action)});
}

View View::task(std::function<void(const CancellationToken&)> work) const {
    return task(0, std::move(work));
}

View View::task(std::uint64_t id, std::function<void(const CancellationToken&)> work) const {
    return withLifecycle(*this, {.task = std::move(work), .taskId = id});
}

View View::observing(ChangeSignal& signal) const {
    return View(std::make_shared<ObservingNode>(*this, signal));
}

} // namespace platform::ui
