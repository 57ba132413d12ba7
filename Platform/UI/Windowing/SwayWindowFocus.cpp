#include "Platform/UI/Windowing/SwayWindowFocus.hpp"

#include "Platform/UI/Windowing/SwayIpcSocket.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform::ui {

bool SwayWindowFocus::focusX11Window(std::uint32_t window) const {
    SwayIpcSocket socket(m_socketPath);
    SwayIpcMessageReader reader;
    // sway's `id` criterion names an XWayland view by its X11 window.
    const auto reply = socket.ask({SwayIpcMessage::runCommand, "[id=" + std::to_string(window) + "] focus"}, reader);
    if (!reply) {
        return false;
    }
    // One result for each command run; none when no window matched.
    const auto results = nlohmann::json::parse(*reply, nullptr, false);
    if (!results.is_array() || results.empty()) {
        return false;
    }
    return std::all_of(results.begin(), results.end(), [](const nlohmann::json& result) {
        const auto success = result.find("success");
        return success != result.end() && success->is_boolean() && success->get<bool>();
    });
}

} // namespace platform::ui
