#pragma once

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        const auto log = m_folder / "daemon.log";
        m_daemon = std::make_unique<ChildProcess>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                                                           "--nopidfile", "--print-address",
                                                                           "--address=" + m_address},
                                                  std::map<std::string, std::string>{}, log.string());
        // The socket file appears at bind(), before the daemon listens: wait for the address it
        // prints once it accepts connections.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_daemon->isRunning() && !printedAddress(log) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_ready = m_daemon->isRunning() && printedAddress(log) && std::filesystem::exists(socket);
    }

    bool started() const { return m_ready; }
    const std::string& address() const { return m_address; }

private:
    static bool printedAddress(const std::filesystem::path& log) {
        std::ifstream file(log);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return text.find("unix:path=") != std::string::npos;
    }

    TemporaryDirectory m_folder;
    std::string m_address;
    std::unique_ptr<ChildProcess> m_daemon;
    bool m_ready = false;
};

} // namespace testing_support
