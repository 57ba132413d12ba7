#include "Platform/Core/HotKeys/GioEventThread.hpp"

#include <condition_variable>
#include <mutex>

namespace platform {

GioEventThread::GioEventThread()
    : m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE)), m_thread([this] {
          g_main_context_push_thread_default(m_context);
          g_main_loop_run(m_loop);
          // What was handed over before the stop still runs, and any callback it leaves.
          while (g_main_context_iteration(m_context, FALSE)) {
          }
          g_main_context_pop_thread_default(m_context);
      }) {}

GioEventThread::~GioEventThread() {
    post([loop = m_loop] { g_main_loop_quit(loop); });
    m_thread.join();
    g_main_loop_unref(m_loop);
    g_main_context_unref(m_context);
}

void GioEventThread::post(std::function<void()> work) {
    g_main_context_invoke_full(
        m_context, G_PRIORITY_DEFAULT,
        [](gpointer data) {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void GioEventThread::run(const std::function<void()>& work) {
    if (g_main_context_is_owner(m_context)) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    post([&] {
        work();
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
}

} // namespace platform
