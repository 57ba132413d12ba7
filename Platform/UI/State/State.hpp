#pragma once

// View-owned state, in short:
//
//     View Counter() {
//         return WithState(0, [](State<int> count) {
//             return Button(Text(std::to_string(count.get())), [count] { count.set(count.get() + 1); })
//                 .onAppear([] { /* after the pass that first laid it out */ })
//                 .task([](const CancellationToken& token) { /* start work; stop when token.isCancelled() */ });
//         });
//     }
//
// The value lives in the host (ViewHost, HostingWindow), keyed by the view's identity: it
// survives rebuilds while the view keeps its place (or its id()) in the tree and is dropped,
// with its tasks cancelled, when the view leaves. set() asks the host for one rebuild;
// `view.observing(model.changed())` rebuilds whenever a model notifies, from any thread,
// coalesced to one rebuild on the main thread per burst. Laid out without a host (a bare
// layout() in a test), a state starts from its initial value every time. The content is made
// during layout, so what a stack asks of a child (layoutPriority, zIndex) goes on the
// WithState view itself.

#include "Platform/UI/State/DeferredNode.hpp"
#include "Platform/UI/State/StateStore.hpp"
#include "Platform/UI/Views/View.hpp"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace platform::ui {

// A handle on one state value; copies share it. Main thread only.
template <typename T>
class State {
public:
    explicit State(std::shared_ptr<StateCell<T>> cell) : m_cell(std::move(cell)) {}

    const T& get() const { return m_cell->value; }
    const T& operator*() const { return m_cell->value; }
    const T* operator->() const { return &m_cell->value; }

    // Stores the value and asks the host to rebuild (not when an equal value is stored).
    void set(T value) const {
        if constexpr (std::equality_comparable<T>) {
            if (m_cell->value == value) {
                return;
            }
        }
        m_cell->value = std::move(value);
        m_cell->changed();
    }
    // Changes the value in place and asks the host to rebuild.
    template <typename Change>
    requires std::invocable<Change, T&>
    void update(Change&& change) const {
        std::forward<Change>(change)(m_cell->value);
        m_cell->changed();
    }
    // For controls that report a new value (Slider, Toggle).
    std::function<void(T)> setter() const {
        return [state = *this](T value) { state.set(std::move(value)); };
    }

private:
    std::shared_ptr<StateCell<T>> m_cell;
};

// Content built from a state value the host keeps for it.
template <typename T, typename Builder>
requires std::invocable<Builder, State<T>> View WithState(T initial, Builder builder) {
    return deferredView([initial = std::move(initial), builder = std::move(builder)](const Element& self) {
        const auto& store = (*self.environment)[stateStoreKey];
        auto cell = store ? store->cell<T>(self.identity, initial) : std::make_shared<StateCell<T>>(initial);
        return View(builder(State<T>(std::move(cell))));
    });
}

} // namespace platform::ui
