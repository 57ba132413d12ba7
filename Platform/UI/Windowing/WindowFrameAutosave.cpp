#include "Platform/UI/Windowing/WindowFrameAutosave.hpp"

#include "Platform/Core/Preferences/UserDefaults.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {

std::string keyFor(const std::string& name) {
    return "windowFrame." + name;
}

double overlap(const Rect& a, const Rect& b) {
    const Rect common = a.intersection(b);
    return common.width * common.height;
}

double clampedOrigin(double origin, double length, double areaOrigin, double areaLength) {
    return std::clamp(origin, areaOrigin, std::max(areaOrigin, areaOrigin + areaLength - length));
}

} // namespace

Rect placedOnVisibleScreen(const Rect& frame, Size minimum, const std::vector<ScreenDescription>& screens) {
    if (screens.empty()) {
        return frame;
    }
    const ScreenDescription* best = &screens.front();
    double bestOverlap = 0;
    for (const auto& screen : screens) {
        if (const double area = overlap(frame, screen.visibleFrame); area > bestOverlap) {
            best = &screen;
            bestOverlap = area;
        }
    }
    const Rect& area = best->visibleFrame;
    const double width = std::max(minimum.width, std::min(frame.width, area.width));
    const double height = std::max(minimum.height, std::min(frame.height, area.height));
    return {clampedOrigin(frame.x, width, area.x, area.width), clampedOrigin(frame.y, height, area.y, area.height),
            width, height};
}

WindowFrameAutosave::WindowFrameAutosave(std::shared_ptr<UserDefaults> store, std::string name)
    : m_store(std::move(store)), m_name(std::move(name)) {}

std::optional<Rect> WindowFrameAutosave::savedFrame() const {
    const auto value = m_store->value(keyFor(m_name));
    if (!value || !value->is_array() || value->size() != 4 ||
        !std::all_of(value->begin(), value->end(), [](const auto& item) { return item.is_number(); })) {
        return std::nullopt;
    }
    const Rect frame{(*value)[0].get<double>(), (*value)[1].get<double>(), (*value)[2].get<double>(),
                     (*value)[3].get<double>()};
    if (!std::isfinite(frame.x) || !std::isfinite(frame.y) || !std::isfinite(frame.width) ||
        !std::isfinite(frame.height) || frame.isEmpty()) {
        return std::nullopt;
    }
    return frame;
}

Result<void> WindowFrameAutosave::save(const Rect& frame) {
    if (savedFrame() == frame) {
        return {};
    }
    return m_store->set(keyFor(m_name), nlohmann::json::array({frame.x, frame.y, frame.width, frame.height}));
}

Rect WindowFrameAutosave::frameToShow(Size size, Size minimum, const std::vector<ScreenDescription>& screens) const {
    if (const auto saved = savedFrame()) {
        return placedOnVisibleScreen(*saved, minimum, screens);
    }
    const Size shown{std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
    if (screens.empty()) {
        return {0, 0, shown.width, shown.height};
    }
    const Rect& area = screens.front().visibleFrame;
    return placedOnVisibleScreen(
        {area.midX() - shown.width / 2, area.midY() - shown.height / 2, shown.width, shown.height}, minimum, screens);
}

} // namespace platform::ui
