#include "Platform/UI/Windowing/SwayTree.hpp"

#include "Platform/UI/Windowing/ScreenPixels.hpp"

#include <nlohmann/json.hpp>

namespace platform::ui {
namespace {

// sway's fullscreen_mode: 1 fills the window's output, 2 spans every output.
constexpr int fullScreenOnOutput = 1;
constexpr int fullScreenOnEveryOutput = 2;

double number(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<double>() : 0;
}

bool isShown(const nlohmann::json& node) {
    const auto found = node.find("visible");
    return found != node.end() && found->is_boolean() && found->get<bool>();
}

void collect(const nlohmann::json& node, const ScreenDescription& screen, pid_t ownPid,
             std::vector<DesktopWindow>& windows) {
    if (!node.is_object()) {
        return;
    }
    // Views carry their program's process; outputs, workspaces and split containers do not.
    const auto pid = node.find("pid");
    const auto mode = node.find("fullscreen_mode");
    if (pid != node.end() && pid->is_number_integer() && mode != node.end() && mode->is_number_integer()) {
        const int fullScreen = mode->get<int>();
        if (fullScreen == fullScreenOnOutput || fullScreen == fullScreenOnEveryOutput) {
            DesktopWindow window;
            const auto found = node.find("rect");
            const auto rect = found != node.end() && found->is_object() ? *found : nlohmann::json::object();
            window.frame = fullScreen == fullScreenOnEveryOutput
                               ? screen.frame
                               : rectFromDevicePixels({number(rect, "x"), number(rect, "y"), number(rect, "width"),
                                                       number(rect, "height")},
                                                      screen);
            window.ownedByThisProcess = pid->get<pid_t>() == ownPid;
            window.isHidden = !isShown(node);
            windows.push_back(window);
        }
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        const auto found = node.find(children);
        if (found != node.end() && found->is_array()) {
            for (const auto& child : *found) {
                collect(child, screen, ownPid, windows);
            }
        }
    }
}

} // namespace

std::vector<DesktopWindow> swayFullScreenWindows(std::string_view tree, const ScreenDescription& screen, pid_t ownPid) {
    const auto root = nlohmann::json::parse(tree, nullptr, false);
    std::vector<DesktopWindow> windows;
    collect(root, screen, ownPid, windows);
    return windows;
}

} // namespace platform::ui
