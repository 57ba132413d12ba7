#pragma once

#include "DovuNotchApp/ViewModel/NotchViewModelServices.hpp"
#include "Platform/Core/Time/Scheduler.hpp"
#include "Platform/Core/Workspace/BundleProgramWatcher.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace notch {

// Stands in for the workspace's launch and quit notices, which Linux does not send: the running
// bundle programs are listed, and a process that appeared or went away is told as a launch or a
// quit. A watcher of bundle programs says when to list them (a program opened in an application
// folder's bundle) and tells the end of each one listed; without it they are listed every few
// seconds. Activation comes from the window system when a source is given (the active-window
// change), else never. UI thread only.
class NotchWorkspaceApplicationEvents final : public NotchApplicationEvents {
public:
    // How often the programs are listed when the kernel cannot tell starts and ends (no watcher,
    // or the application folders cannot be watched).
    static constexpr std::chrono::milliseconds pollInterval{3000};
    // A listing after a program was opened: soon, as one for all the opens of one start, then once
    // more, past the time a new process takes to become the program it starts.
    static constexpr std::chrono::milliseconds startListingDelay{100};
    static constexpr std::chrono::milliseconds startFollowUpDelay{1000};
    // A bundle started from outside the application folders gives no hint: such a program is
    // found this long after the last listing at most, as late as the workspace itself finds a
    // process that hands over to a bundle program late.
    static constexpr std::chrono::milliseconds fallbackListingInterval{30000};

    using ActivationSource = std::function<platform::Subscription(std::function<void()>)>;

    // The workspace, scheduler and watcher must outlive this object. The first listing, which
    // tells nothing, is taken on the UI thread's next turn: reading every process waits until
    // what the start shows is on the screen.
    NotchWorkspaceApplicationEvents(const platform::Workspace& workspace, platform::Scheduler& scheduler,
                                    ActivationSource activation = {},
                                    platform::BundleProgramWatcher* programs = nullptr);

    platform::Subscription onApplicationLaunched(std::function<void()> handler) override;
    platform::Subscription onApplicationTerminated(std::function<void()> handler) override;
    platform::Subscription onApplicationActivated(std::function<void()> handler) override;

private:
    // One process for its whole life.
    struct ProcessKey {
        int pid = 0;
        std::uint64_t instance = 0;

        auto operator<=>(const ProcessKey&) const = default;
    };

    void start();
    void listingSoon();
    // Lists the running programs, tells what changed when `tell` is set and plans the next one.
    void list(bool tell);
    void ended(ProcessKey process);
    bool watchesStarts() const { return m_startWatch.has_value(); }

    const platform::Workspace& m_workspace;
    platform::Scheduler& m_scheduler;
    ActivationSource m_activation;
    platform::BundleProgramWatcher* m_programs;
    // The programs listed, each with the watch of its end.
    std::map<ProcessKey, platform::Subscription> m_known;
    platform::ChangeSignal m_launched;
    platform::ChangeSignal m_terminated;
    std::optional<platform::Subscription> m_startWatch;
    platform::Subscription m_nextListing;
    std::optional<platform::Subscription> m_startListing;
    platform::Subscription m_followUpListing;
};

} // namespace notch
