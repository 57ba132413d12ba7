#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>

namespace testing_support {

// Runs `work` on its own thread and returns its result; when it has not finished within
// `limit` the test binary aborts with a message, so a hang fails the test instead of
// stalling the suite.
template <typename Work>
auto withinDeadline(std::chrono::milliseconds limit, Work&& work) -> std::invoke_result_t<Work> {
    using Value = std::invoke_result_t<Work>;
    auto task = std::make_shared<std::packaged_task<Value()>>(std::forward<Work>(work));
    auto future = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (future.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "deadline of %lld ms passed: the code under test hangs\n",
                     static_cast<long long>(limit.count()));
        std::abort();
    }
    return future.get();
}

} // namespace testing_support
