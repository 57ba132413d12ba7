#pragma once

#include "support/ChildProcess.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace testing_support {

// A virtual X display of the test's own, so that tests which grab keys or type on the display
// do not meet other tests running at the same time on the shared one.
class PrivateXServer {
public:
    PrivateXServer() {
        if (::access("/usr/bin/Xvfb", X_OK) != 0) {
            return;
        }
        for (int attempt = 0; attempt < 20 && m_display.empty(); ++attempt) {
            const int number = 200 + int((::getpid() * 7 + attempt * 13) % 700);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(socket) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue;
            }
            auto server = std::make_unique<ChildProcess>(
                std::vector<std::string>{"/usr/bin/Xvfb", ":" + std::to_string(number), "-screen", "0", "640x480x24",
                                         "-nolisten", "tcp", "-noreset"},
                std::map<std::string, std::string>{});
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (server->isRunning() && !std::filesystem::exists(socket) &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (server->isRunning() && std::filesystem::exists(socket)) {
                m_server = std::move(server);
                m_display = ":" + std::to_string(number);
            }
        }
    }

    // Empty when no display could be started.
    const std::string& display() const { return m_display; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
};

} // namespace testing_support
