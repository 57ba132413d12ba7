#pragma once

#include <memory>
#include <mutex>

namespace platform {
class ChildProcess;
}

namespace dovu {

// Shared by a caller and the runner: cancel() from any thread (a watchdog, the UI) ends the
// attached child's whole process group. A cancelled token stays cancelled.
class DovuProcessCancellation {
public:
    bool isCancelled() const;
    void cancel();
    // Remembers the child weakly; a token that is already cancelled terminates it at once.
    void attach(const std::shared_ptr<platform::ChildProcess>& process);

private:
    mutable std::mutex m_mutex;
    // Guarded by m_mutex.
    bool m_cancelled = false;
    std::weak_ptr<platform::ChildProcess> m_process;
};

} // namespace dovu
