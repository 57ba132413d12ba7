#pragma once

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

// A session bus daemon of the test's own, so D-Bus tests never meet the user's session.
// started() is false when dbus-daemon cannot run here.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        const auto socket = m_folder / "bus";
        m_address = "unix:path=" + socket.string();
        m_daemon = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + m_address},
            std::map<std::string, std::string>{}, (m_folder / "daemon.log").string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_daemon->isRunning() && !std::filesystem::exists(socket) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_ready = m_daemon->isRunning() && std::filesystem::exists(socket);
    }

    bool started() const { return m_ready; }
    const std::string& address() const { return m_address; }

private:
    TemporaryDirectory m_folder;
    std::string m_address;
    std::unique_ptr<ChildProcess> m_daemon;
    bool m_ready = false;
};

} // namespace testing_support
