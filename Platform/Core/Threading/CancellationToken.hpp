#pragma once

#include <atomic>
#include <memory>

namespace platform {

// Tells work started on behalf of something (a view, a request) that its owner no longer wants
// the result. Copies share one flag; reading it is safe from any thread.
class CancellationToken {
public:
    CancellationToken() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}

    bool isCancelled() const { return m_flag->load(std::memory_order_acquire); }
    void cancel() const { m_flag->store(true, std::memory_order_release); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

} // namespace platform
