#include "DovuNotchApp/ViewModel/NotchWorkspaceApplicationEvents.hpp"

#include <algorithm>
#include <iterator>

namespace notch {

NotchWorkspaceApplicationEvents::NotchWorkspaceApplicationEvents(const platform::Workspace& workspace,
                                                                 platform::Scheduler& scheduler,
                                                                 ActivationSource activation)
    : m_workspace(workspace), m_scheduler(scheduler), m_activation(std::move(activation)) {
    m_pollTimer = m_scheduler.schedule(std::chrono::milliseconds(0), [this] {
        m_known = runningProcesses();
        scheduleNextPoll();
    });
}

platform::Subscription NotchWorkspaceApplicationEvents::onApplicationLaunched(std::function<void()> handler) {
    return m_launched.subscribe(std::move(handler));
}

platform::Subscription NotchWorkspaceApplicationEvents::onApplicationTerminated(std::function<void()> handler) {
    return m_terminated.subscribe(std::move(handler));
}

platform::Subscription NotchWorkspaceApplicationEvents::onApplicationActivated(std::function<void()> handler) {
    if (!m_activation) {
        return {};
    }
    return m_activation(std::move(handler));
}

std::set<int> NotchWorkspaceApplicationEvents::runningProcesses() const {
    std::set<int> processes;
    for (const auto& application : m_workspace.runningApplications()) {
        processes.insert(application.processIdentifier);
    }
    return processes;
}

void NotchWorkspaceApplicationEvents::scheduleNextPoll() {
    // The timer dies with this object, so the task never outlives it.
    m_pollTimer = m_scheduler.schedule(pollInterval, [this] { poll(); });
}

void NotchWorkspaceApplicationEvents::poll() {
    auto current = runningProcesses();
    const bool launched = std::any_of(current.begin(), current.end(), [&](int pid) { return !m_known.contains(pid); });
    const bool terminated =
        std::any_of(m_known.begin(), m_known.end(), [&](int pid) { return !current.contains(pid); });
    m_known = std::move(current);
    scheduleNextPoll();
    if (launched) {
        m_launched.notify();
    }
    if (terminated) {
        m_terminated.notify();
    }
}

} // namespace notch
