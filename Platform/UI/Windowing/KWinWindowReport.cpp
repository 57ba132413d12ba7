#include "Platform/UI/Windowing/KWinWindowReport.hpp"

#include "Platform/UI/Windowing/ScreenPixels.hpp"

#include <nlohmann/json.hpp>

namespace platform::ui {
namespace {

std::optional<double> number(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? std::optional(found->get<double>()) : std::nullopt;
}

} // namespace

std::vector<DesktopWindow> kwinFullScreenWindows(std::string_view report, const ScreenDescription& screen,
                                                 pid_t ownPid) {
    const auto windows = nlohmann::json::parse(report, nullptr, false);
    std::vector<DesktopWindow> result;
    if (!windows.is_array()) {
        return result;
    }
    for (const auto& entry : windows) {
        if (!entry.is_object()) {
            continue;
        }
        const auto x = number(entry, "x");
        const auto y = number(entry, "y");
        const auto width = number(entry, "width");
        const auto height = number(entry, "height");
        if (!x || !y || !width || !height) {
            continue;
        }
        const auto shown = entry.find("shown");
        const auto pid = number(entry, "pid");
        DesktopWindow window;
        window.frame = rectFromDevicePixels({*x, *y, *width, *height}, screen);
        window.ownedByThisProcess = pid && pid_t(*pid) == ownPid;
        window.isHidden = shown == entry.end() || !shown->is_boolean() || !shown->get<bool>();
        result.push_back(window);
    }
    return result;
}

} // namespace platform::ui
