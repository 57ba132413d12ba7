#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace testing_support {

// Runs the default GLib main context, where asynchronous bus calls of this thread are answered,
// until `condition` holds or `limit` has passed; answers whether it held. The condition is
// checked every 10 ms too, as another thread (a stand-in service) may be what makes it hold.
inline bool pumpMainContextUntil(const std::function<bool()>& condition,
                                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const guint tick = g_timeout_add(
        10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(tick);
    return condition();
}

// What an asynchronous call started by `start` tells its callback on the default main context;
// none when it told nothing within `limit`.
template <typename Value, typename Start>
std::optional<Value> answerOnMainContext(Start start, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::optional<Value> answer;
    start([&answer](Value value) { answer.emplace(std::move(value)); });
    pumpMainContextUntil([&] { return answer.has_value(); }, limit);
    return answer;
}

} // namespace testing_support
