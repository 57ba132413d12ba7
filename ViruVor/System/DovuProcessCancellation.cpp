#include "ViruVor/System/DovuProcessCancellation.hpp"

#include "Platform/Core/Processes/ChildProcess.hpp"

namespace dovu {

bool DovuProcessCancellation::isCancelled() const {
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

void DovuProcessCancellation::cancel() {
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (auto process = m_process.lock()) {
        process->requestTermination();
    }
}

void DovuProcessCancellation::attach(const std::shared_ptr<platform::ChildProcess>& process) {
    std::lock_guard lock(m_mutex);
    m_process = process;
    if (m_cancelled && process) {
        process->requestTermination();
    }
}

} // namespace dovu
