#pragma once

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

#include <sdbus-c++/sdbus-c++.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

// The desktop's accessibility bus inside a test's private session bus: at-spi-bus-launcher
// answers org.a11y.Bus there and starts the accessibility bus and its registry, which
// assistive tools and programs on `display` then meet. It is switched on (org.a11y.Status
// IsEnabled), as a desktop does when a tool is in use, so programs started afterwards expose
// their controls. started() is false, with why() saying what failed, when it did not start.
class PrivateAccessibilityBus {
public:
    static constexpr const char* launcher = "/usr/libexec/at-spi-bus-launcher";
    static bool installed() { return std::filesystem::exists(launcher); }

    PrivateAccessibilityBus(const std::string& sessionBusAddress, const std::string& display) {
        if (!installed()) {
            m_why = std::string(launcher) + " is not installed";
            return;
        }
        std::filesystem::create_directories(m_home / "runtime");
        std::filesystem::permissions(m_home / "runtime", std::filesystem::perms::owner_all);
        m_launcher = std::make_unique<ChildProcess>(
            std::vector<std::string>{launcher, "--launch-immediately"},
            std::map<std::string, std::string>{
                {"DBUS_SESSION_BUS_ADDRESS", sessionBusAddress},
                {"DISPLAY", display},
                {"HOME", m_home.path().string()},
                {"XDG_CONFIG_HOME", (m_home / "config").string()},
                {"XDG_RUNTIME_DIR", (m_home / "runtime").string()},
                // Its own settings stay in memory: no settings service on the test's bus.
                {"GSETTINGS_BACKEND", "memory"},
            },
            (m_home / "launcher.log").string());
        try {
            m_connection = sdbus::createSessionBusConnectionWithAddress(sessionBusAddress);
            // Asked before the launcher owns its name, the bus would start a second launcher of
            // its own from the desktop's service file, with the bus's environment: settings kept
            // in the real settings store, where switching it on would stay for later sessions.
            auto daemon = sdbus::createProxy(*m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            bool owned = false;
            while (!owned && m_launcher->isRunning() && std::chrono::steady_clock::now() < deadline) {
                daemon->callMethod("NameHasOwner")
                    .onInterface("org.freedesktop.DBus")
                    .withArguments(std::string("org.a11y.Bus"))
                    .storeResultsTo(owned);
                if (!owned) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            auto bus = sdbus::createProxy(*m_connection, "org.a11y.Bus", "/org/a11y/bus");
            while (owned && m_address.empty() && m_launcher->isRunning() &&
                   std::chrono::steady_clock::now() < deadline) {
                try {
                    bus->callMethod("GetAddress")
                        .onInterface("org.a11y.Bus")
                        .withTimeout(std::chrono::seconds(2))
                        .storeResultsTo(m_address);
                } catch (const sdbus::Error&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
            if (m_address.empty()) {
                m_why = "at-spi-bus-launcher did not answer on the session bus";
                return;
            }
            bus->setProperty("IsEnabled").onInterface("org.a11y.Status").toValue(true);
        } catch (const sdbus::Error& error) {
            m_why = "the accessibility bus: " + error.getMessage();
            m_address.clear();
        }
    }
    PrivateAccessibilityBus(const PrivateAccessibilityBus&) = delete;
    PrivateAccessibilityBus& operator=(const PrivateAccessibilityBus&) = delete;

    bool started() const { return !m_address.empty(); }
    const std::string& why() const { return m_why; }
    // The accessibility bus's own address.
    const std::string& address() const { return m_address; }

private:
    TemporaryDirectory m_home;
    std::unique_ptr<ChildProcess> m_launcher;
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::string m_address;
    std::string m_why;
};

} // namespace testing_support
