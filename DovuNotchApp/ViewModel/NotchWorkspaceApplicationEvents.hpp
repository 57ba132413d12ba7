#pragma once

#include "DovuNotchApp/ViewModel/NotchViewModelServices.hpp"
#include "Platform/Core/Time/Scheduler.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <set>

namespace notch {

// Stands in for the workspace's launch and quit notices, which Linux does not send: every few
// seconds the running bundle programs are listed, and a process that appeared or went away
// is told as a launch or a quit. Activation comes from the window system when a source is
// given (the active-window change), else never. UI thread only.
class NotchWorkspaceApplicationEvents final : public NotchApplicationEvents {
public:
    static constexpr std::chrono::milliseconds pollInterval{3000};
    using ActivationSource = std::function<platform::Subscription(std::function<void()>)>;

    // The workspace and scheduler must outlive this object. The first listing, which tells
    // nothing, is taken on the UI thread's next turn: reading every process waits until what
    // the start shows is on the screen.
    NotchWorkspaceApplicationEvents(const platform::Workspace& workspace, platform::Scheduler& scheduler,
                                    ActivationSource activation = {});

    platform::Subscription onApplicationLaunched(std::function<void()> handler) override;
    platform::Subscription onApplicationTerminated(std::function<void()> handler) override;
    platform::Subscription onApplicationActivated(std::function<void()> handler) override;

private:
    std::set<int> runningProcesses() const;
    void scheduleNextPoll();
    void poll();

    const platform::Workspace& m_workspace;
    platform::Scheduler& m_scheduler;
    ActivationSource m_activation;
    std::set<int> m_known;
    platform::ChangeSignal m_launched;
    platform::ChangeSignal m_terminated;
    platform::Subscription m_pollTimer;
};

} // namespace notch
