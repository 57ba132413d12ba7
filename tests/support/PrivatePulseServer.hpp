#pragma once

#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A PulseAudio server of the test's own, on a socket in a temporary folder, with a null sink,
// so sound tests never reach the user's server. started() is false (with a reason) when the
// server cannot run on this machine.
class PrivatePulseServer {
public:
    PrivatePulseServer() {
        const auto runtime = m_folder / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        std::filesystem::create_directories(m_folder / "home");
        m_server = "unix:" + socket().string();
        start();
    }

    // Starts the server again on the same socket after stop().
    void start() {
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string>{"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disable-shm=yes",
                                     "--use-pid-file=no", "--load=module-null-sink sink_name=null",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket().string()},
            std::map<std::string, std::string>{{"HOME", (m_folder / "home").string()},
                                               {"XDG_RUNTIME_DIR", (m_folder / "runtime").string()},
                                               {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}},
            (m_folder / "server.log").string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_process->isRunning() && !std::filesystem::exists(socket()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_ready = m_process->isRunning() && std::filesystem::exists(socket());
    }

    // Ends the server, as a crash or a restart of the user's session would.
    void stop() {
        m_process->stop();
        std::filesystem::remove(socket());
        m_ready = false;
    }

    bool started() const { return m_ready; }
    // What to tell a client: the server address.
    const std::string& server() const { return m_server; }
    std::string failureReason() const {
        std::ifstream log(m_folder / "server.log");
        return "pulseaudio could not start: " +
               std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }

    // A minute of generated silence as a WAV file, for players to play.
    std::filesystem::path silence() {
        const auto file = m_folder / "silence.wav";
        if (!std::filesystem::exists(file)) {
            writeSilence(file, 60);
        }
        return file;
    }

    // Starts paplay of a minute of generated silence under the given client name.
    std::unique_ptr<ChildProcess> playSilence(const std::string& clientName) {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{"paplay", "--client-name=" + clientName, silence().string()},
            std::map<std::string, std::string>{{"PULSE_SERVER", m_server}}, (m_folder / "player.log").string());
    }

    // Runs pactl with the arguments against this server; answers what it printed.
    std::string control(const std::vector<std::string>& arguments) {
        const auto output = m_folder / "pactl.out";
        std::filesystem::remove(output);
        std::vector<std::string> command{"pactl"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess pactl(command, std::map<std::string, std::string>{{"PULSE_SERVER", m_server}}, output.string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pactl.isRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream printed(output);
        return std::string(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path socket() const { return m_folder / "runtime" / "native"; }

    static void writeSilence(const std::filesystem::path& file, std::uint32_t seconds) {
        const std::uint32_t rate = 8000;
        const std::uint32_t dataBytes = rate * 2 * seconds;
        std::ofstream out(file, std::ios::binary);
        auto word = [&](std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) {
                out.put(static_cast<char>((value >> (8 * i)) & 0xff));
            }
        };
        out << "RIFF";
        word(36 + dataBytes, 4);
        out << "WAVEfmt ";
        word(16, 4);
        word(1, 2); // PCM
        word(1, 2); // mono
        word(rate, 4);
        word(rate * 2, 4);
        word(2, 2);
        word(16, 2);
        out << "data";
        word(dataBytes, 4);
        const std::string silence(dataBytes, '\0');
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    }

    TemporaryDirectory m_folder;
    std::string m_server;
    std::unique_ptr<ChildProcess> m_process;
    bool m_ready = false;
};

} // namespace testing_support
