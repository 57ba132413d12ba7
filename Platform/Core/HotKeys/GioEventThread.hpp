#pragma once

#include <gio/gio.h>

#include <functional>
#include <thread>

namespace platform {

// A thread that runs a GLib main context of its own, so that bus signals subscribed from work
// run on it are delivered there, never on the caller's thread (only .cpp files include this).
class GioEventThread {
public:
    GioEventThread();
    // Stops the loop and waits for the thread; work handed over before runs first.
    ~GioEventThread();
    GioEventThread(const GioEventThread&) = delete;
    GioEventThread& operator=(const GioEventThread&) = delete;

    // Runs `work` on the thread, with its context as the thread's default, and returns once it
    // has run.
    void run(const std::function<void()>& work);
    // Hands `work` to the thread and returns at once.
    void post(std::function<void()> work);

private:
    GMainContext* m_context;
    GMainLoop* m_loop;
    std::thread m_thread;
};

} // namespace platform
