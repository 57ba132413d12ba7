#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "support/ChildProcess.hpp"
#include "support/PrivateDesktopDisplay.hpp"
#include "support/WaylandSession.hpp"

#include <sdbus-c++/sdbus-c++.h>

#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// A pointer and keyboard of the test's inside a headless Wayland desktop, seen by the compositor as a
// person's device is: wlroots' virtual pointer on sway and KWin's fake input (both through
// tests/support/wayland_input.cpp), and on GNOME Shell a virtual device made inside the Shell
// through its Eval, which the desktop's test extension (tests/fixtures/gnome-shell) opens. The
// keyboard is KWin's fake input, the Shell's virtual device, and on sway wtype's virtual keyboard.
// Positions are in the output's pixels. `usable()` is false when the desktop refused it.
class WaylandInput {
public:
    WaylandInput(const WaylandSession& session, const std::string& compositor) {
        if (compositor == "gnome-shell") {
            m_shell = sdbus::createSessionBusConnectionWithAddress(session.variable("DBUS_SESSION_BUS_ADDRESS"));
            m_eval = sdbus::createProxy(*m_shell, "org.gnome.Shell", "/org/gnome/Shell");
            // Once started, the Shell shows the windows: its overview would take the pointer.
            m_usable = PrivateDesktopDisplay::waitFor(
                           [&] {
                               return eval("const main = imports.ui.main; !main.layoutManager._startingUp && "
                                           "!main.overview.visible && !main.overview.animationInProgress");
                           },
                           std::chrono::seconds(10)) &&
                       eval("const { Clutter } = imports.gi; const seat = Clutter.get_default_backend()"
                            ".get_default_seat(); global._dovuTestPointer = seat.create_virtual_device("
                            "Clutter.InputDeviceType.POINTER_DEVICE); global._dovuTestKeyboard = "
                            "seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE); 'ready'");
            return;
        }
        m_waylandDisplay =
            (std::filesystem::path(session.variable("XDG_RUNTIME_DIR")) / session.variable("WAYLAND_DISPLAY")).string();
        m_typesWithWtype = compositor == "sway";
        const std::filesystem::path program = std::filesystem::canonical(DOVU_WAYLAND_INPUT);
        if (compositor == "kwin") {
            // KWin offers its fake input only to programs whose desktop file asks for it.
            const auto applications = session.folder() / "home" / ".local" / "share" / "applications";
            std::filesystem::create_directories(applications);
            std::ofstream(applications / "dovu-wayland-input.desktop")
                << "[Desktop Entry]\nType=Application\nName=Test input\nNoDisplay=true\nExec=" << program.string()
                << "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n";
        }
        const auto commands = session.folder() / "input-commands";
        ::mkfifo(commands.c_str(), 0600);
        m_log = session.folder() / "input.log";
        m_helper = std::make_unique<ChildProcess>(
            std::vector<std::string>{program.string(), commands.string()},
            std::map<std::string, std::string>{{"WAYLAND_DISPLAY", m_waylandDisplay}}, m_log.string());
        // Read and write: opening never waits for the helper, which reads until it is closed.
        m_commands = ::open(commands.c_str(), O_RDWR | O_CLOEXEC);
        m_usable = m_commands >= 0 && PrivateDesktopDisplay::waitFor([&] { return output().starts_with("ready"); });
    }
    ~WaylandInput() {
        if (m_commands >= 0) {
            ::close(m_commands);
        }
    }
    WaylandInput(const WaylandInput&) = delete;
    WaylandInput& operator=(const WaylandInput&) = delete;

    bool usable() const { return m_usable; }
    // What the helper said, for failures.
    std::string output() const {
        std::ifstream stream(m_log);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    // Each returns once the compositor has the event.
    bool move(platform::Point to) {
        const auto x = std::to_string(int(to.x));
        const auto y = std::to_string(int(to.y));
        return m_shell ? eval("global._dovuTestPointer.notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), " +
                              x + ", " + y + ")")
                       : send("move " + x + " " + y);
    }
    bool click() { return button(true) && button(false); }
    // Presses `keys` (Linux key codes) in order, holds them for `held`, and releases them the
    // other way round.
    bool chord(const std::vector<int>& keys, std::chrono::milliseconds held = std::chrono::milliseconds(0)) {
        if (m_typesWithWtype) {
            return typeWithWtype(keys, held);
        }
        for (const bool pressed : {true, false}) {
            if (!pressed) {
                std::this_thread::sleep_for(held);
            }
            for (std::size_t index = 0; index < keys.size(); ++index) {
                const int code = keys[pressed ? index : keys.size() - 1 - index];
                if (!key(code, pressed)) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    bool button(bool pressed) {
        if (m_shell) {
            return eval(std::string("global._dovuTestPointer.notify_button(imports.gi.GLib.get_monotonic_time(), "
                                    "imports.gi.Clutter.BUTTON_PRIMARY, imports.gi.Clutter.ButtonState.") +
                        (pressed ? "PRESSED" : "RELEASED") + ")");
        }
        return send(pressed ? "press" : "release");
    }
    bool key(int code, bool pressed) {
        if (m_shell) {
            return eval("global._dovuTestKeyboard.notify_key(imports.gi.GLib.get_monotonic_time(), " +
                        std::to_string(code) + ", imports.gi.Clutter.KeyState." + (pressed ? "PRESSED" : "RELEASED") +
                        ")");
        }
        return send("key " + std::to_string(code) + (pressed ? " 1" : " 0"));
    }
    // One wtype run for the whole chord: each run makes a keyboard of its own and ends with it.
    // Modifiers go as wtype's modifiers, other keys (letters) by their names.
    bool typeWithWtype(const std::vector<int>& keys, std::chrono::milliseconds held) {
        static const std::map<int, std::string> modifiers{
            {KEY_LEFTCTRL, "ctrl"}, {KEY_LEFTALT, "alt"}, {KEY_LEFTSHIFT, "shift"}, {KEY_LEFTMETA, "logo"}};
        // The letter rows of the Linux key codes.
        static const std::vector<std::pair<int, std::string>> letterRows{
            {KEY_Q, "qwertyuiop"}, {KEY_A, "asdfghjkl"}, {KEY_Z, "zxcvbnm"}};
        const auto letter = [](int code) -> std::string {
            for (const auto& [first, letters] : letterRows) {
                if (code >= first && code < first + int(letters.size())) {
                    return letters.substr(std::size_t(code - first), 1);
                }
            }
            return {};
        };
        std::vector<std::string> pressing{"wtype"};
        std::vector<std::string> releasing;
        for (const int code : keys) {
            const auto modifier = modifiers.find(code);
            const std::string name = modifier != modifiers.end() ? modifier->second : letter(code);
            if (name.empty()) {
                return false;
            }
            const bool isModifier = modifier != modifiers.end();
            pressing.insert(pressing.end(), {isModifier ? "-M" : "-P", name});
            releasing.insert(releasing.begin(), {isModifier ? "-m" : "-p", name});
        }
        if (held.count() > 0) {
            pressing.insert(pressing.end(), {"-s", std::to_string(held.count())});
        }
        pressing.insert(pressing.end(), releasing.begin(), releasing.end());
        ChildProcess wtype(pressing, {{"WAYLAND_DISPLAY", m_waylandDisplay}}, (m_log.string() + ".wtype"));
        return PrivateDesktopDisplay::waitFor([&] { return !wtype.isRunning(); }) && WIFEXITED(wtype.exitStatus()) &&
               WEXITSTATUS(wtype.exitStatus()) == 0;
    }
    // Whether the Shell ran `script` and it ended in a true value.
    bool eval(const std::string& script) {
        bool ran = false;
        std::string result;
        try {
            m_eval->callMethod("Eval").onInterface("org.gnome.Shell").withArguments(script).storeResultsTo(ran, result);
        } catch (const sdbus::Error&) {
            return false;
        }
        return ran && result != "false";
    }
    bool send(const std::string& command) {
        const std::string line = command + "\n";
        if (!m_usable || ::write(m_commands, line.data(), line.size()) != ssize_t(line.size())) {
            return false;
        }
        ++m_sent;
        return PrivateDesktopDisplay::waitFor([&] { return replies() >= m_sent; });
    }
    int replies() const {
        const std::string text = output();
        int count = 0;
        for (auto at = text.find("done\n"); at != std::string::npos; at = text.find("done\n", at + 1)) {
            ++count;
        }
        return count;
    }

    std::unique_ptr<sdbus::IConnection> m_shell;
    std::unique_ptr<sdbus::IProxy> m_eval;
    std::filesystem::path m_log;
    std::unique_ptr<ChildProcess> m_helper;
    std::string m_waylandDisplay;
    bool m_typesWithWtype = false;
    int m_commands = -1;
    int m_sent = 0;
    bool m_usable = false;
};

} // namespace testing_support
