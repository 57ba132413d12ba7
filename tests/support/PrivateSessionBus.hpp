#pragma once

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace testing_support {

// Who may reach a private bus: the session bus's own default (its user only), or every user of
// the machine, for tests of what another user's connection can do.
enum class BusAudience { owner, everyone };

// A session bus daemon of the test's own, so D-Bus tests never meet the user's session.
// started() is false when dbus-daemon cannot run here.
class PrivateSessionBus {
public:
    // With `services`, the bus starts only the services described there, not the machine's.
    explicit PrivateSessionBus(BusAudience audience = BusAudience::owner,
                               const std::optional<std::filesystem::path>& services = std::nullopt) {
        const auto socket = m_folder / "bus";
        m_address = "unix:path=" + socket.string();
        const auto log = m_folder / "daemon.log";
        std::vector<std::string> command{"dbus-daemon", "--session"};
        if (services && audience == BusAudience::owner) {
            const auto configuration = m_folder / "services.conf";
            std::ofstream(configuration)
                << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
                   "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>"
                << m_address << "</listen><auth>EXTERNAL</auth><servicedir>" << services->string()
                << "</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
            command = {"dbus-daemon", "--config-file=" + configuration.string()};
        }
        if (audience == BusAudience::everyone) {
            // Other users must reach the socket, and the bus must let them in.
            std::filesystem::permissions(m_folder.path(), std::filesystem::perms::all);
            const auto configuration = m_folder / "everyone.conf";
            std::ofstream(configuration)
                << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
                   "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>"
                << m_address
                << "</listen><auth>EXTERNAL</auth>"
                   "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\" "
                   "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
            command = {"dbus-daemon", "--config-file=" + configuration.string()};
        }
        command.insert(command.end(), {"--nofork", "--nopidfile", "--print-address"});
        if (audience == BusAudience::owner && !services) {
            command.push_back("--address=" + m_address);
        }
        m_daemon = std::make_unique<ChildProcess>(command, std::map<std::string, std::string>{}, log.string());
        // The socket file appears at bind(), before the daemon listens: wait for the address it
        // prints once it accepts connections.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_daemon->isRunning() && !printedAddress(log) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_ready = m_daemon->isRunning() && printedAddress(log) && std::filesystem::exists(socket);
        if (m_ready && audience == BusAudience::everyone) {
            std::filesystem::permissions(socket, std::filesystem::perms::all);
        }
    }

    bool started() const { return m_ready; }
    const std::string& address() const { return m_address; }
    // Stops the daemon, as when a session ends under its programs.
    void stop() { m_daemon.reset(); }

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
