#include "DovuNotchApp/ViewModel/NotchWorkspaceApplicationEvents.hpp"

#include <utility>

namespace notch {

NotchWorkspaceApplicationEvents::NotchWorkspaceApplicationEvents(const platform::Workspace& workspace,
                                                                 platform::Scheduler& scheduler,
                                                                 ActivationSource activation,
                                                                 platform::BundleProgramWatcher* programs)
    : m_workspace(workspace), m_scheduler(scheduler), m_activation(std::move(activation)), m_programs(programs) {
    // The timers die with this object, so no task outlives it.
    m_nextListing = m_scheduler.schedule(std::chrono::milliseconds(0), [this] { start(); });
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

void NotchWorkspaceApplicationEvents::start() {
    // Watched before the first listing, so that a start in between is not missed.
    if (m_programs) {
        m_startWatch = m_programs->watchStarts(m_workspace.applicationDirectories(), [this] { listingSoon(); });
    }
    list(false);
}

void NotchWorkspaceApplicationEvents::listingSoon() {
    if (m_startListing) {
        return;
    }
    m_startListing = m_scheduler.schedule(startListingDelay, [this] {
        m_startListing.reset();
        list(true);
        m_followUpListing = m_scheduler.schedule(startFollowUpDelay, [this] { list(true); });
    });
}

void NotchWorkspaceApplicationEvents::list(bool tell) {
    std::map<ProcessKey, platform::Subscription> current;
    bool launched = false;
    for (const auto& application : m_workspace.runningApplications()) {
        const ProcessKey process{application.processIdentifier, application.processInstance};
        if (auto known = m_known.extract(process)) {
            current.insert(std::move(known));
            continue;
        }
        launched = true;
        platform::Subscription endWatch;
        if (watchesStarts()) {
            endWatch = m_programs->watchEnd(application, [this, process] { ended(process); });
        }
        current.emplace(process, std::move(endWatch));
    }
    const bool terminated = !m_known.empty();
    m_known = std::move(current);
    m_nextListing =
        m_scheduler.schedule(watchesStarts() ? fallbackListingInterval : pollInterval, [this] { list(true); });
    if (tell && launched) {
        m_launched.notify();
    }
    if (tell && terminated) {
        m_terminated.notify();
    }
}

void NotchWorkspaceApplicationEvents::ended(ProcessKey process) {
    if (m_known.erase(process) > 0) {
        m_terminated.notify();
    }
}

} // namespace notch
