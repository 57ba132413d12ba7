#pragma once

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A headless Wayland desktop of the test's own (tests/support/wayland-session.sh): sway, KWin or
// GNOME Shell on a 1920x1080 virtual output, with XWayland and a native window, a GTK window with
// the app id `nativeAppId`, beside what the test runs. A test that gets `unavailable()` back skips
// with it as its reason.
class WaylandSession {
public:
    static constexpr const char* nativeAppId = "dovu-native";

    // `compositor` is "sway", "kwin" or "gnome-shell"; GNOME Shell gets the `extensions` (their
    // folders) installed and enabled.
    explicit WaylandSession(const std::string& compositor, const std::vector<std::filesystem::path>& extensions = {})
        : m_script(command(compositor, extensions), {}, (m_folder / "session.log").string()) {
        const auto ready = m_folder / "session.env";
        const auto refused = m_folder / "unavailable";
        waitUntil(
            [&] { return std::filesystem::exists(ready) || std::filesystem::exists(refused) || !m_script.isRunning(); },
            std::chrono::seconds(40));
        if (std::ifstream file{ready}; file) {
            for (std::string line; std::getline(file, line);) {
                if (const auto equals = line.find('='); equals != std::string::npos) {
                    m_environment[line.substr(0, equals)] = line.substr(equals + 1);
                }
            }
        } else if (std::ifstream reason{refused}; reason) {
            std::getline(reason, m_unavailable);
        } else {
            m_unavailable = compositor + " did not start (see " + (m_folder / "session.log").string() + ")";
        }
    }

    // Why the desktop could not be started; empty when it runs.
    const std::string& unavailable() const { return m_unavailable; }
    // What its clients need: WAYLAND_DISPLAY, DISPLAY (its XWayland), XDG_RUNTIME_DIR, and sway's
    // SWAYSOCK or the desktop's own DBUS_SESSION_BUS_ADDRESS.
    const std::map<std::string, std::string>& environment() const { return m_environment; }
    std::string variable(const std::string& name) const {
        const auto found = m_environment.find(name);
        return found != m_environment.end() ? found->second : std::string();
    }
    const std::filesystem::path& folder() const { return m_folder.path(); }
    // Has the native window ask the compositor for full screen, or leave it.
    bool setNativeWindowFullScreen(bool fullScreen) const {
        const std::string pid = variable("NATIVE_WINDOW_PID");
        return !pid.empty() && ::kill(std::stoi(pid), fullScreen ? SIGUSR1 : SIGUSR2) == 0;
    }

private:
    std::vector<std::string> command(const std::string& compositor,
                                     const std::vector<std::filesystem::path>& extensions) const {
        std::vector<std::string> arguments{"bash", std::string(DOVU_TEST_FIXTURES) + "/../support/wayland-session.sh",
                                           compositor, m_folder.path().string()};
        for (const auto& extension : extensions) {
            arguments.push_back(extension.string());
        }
        return arguments;
    }

    TemporaryDirectory m_folder;
    std::map<std::string, std::string> m_environment;
    std::string m_unavailable;
    ChildProcess m_script;
};

} // namespace testing_support
