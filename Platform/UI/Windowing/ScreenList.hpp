#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/UI/Windowing/ScreenDescription.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {

// The connected screens, the primary one first, and a notification when any is added,
// removed, moved, resized or rescaled.
class ScreenList {
public:
    virtual ~ScreenList() = default;
    virtual std::vector<ScreenDescription> screens() const = 0;
    [[nodiscard]] virtual Subscription onChange(std::function<void()> observer) = 0;

    std::optional<ScreenDescription> primary() const {
        auto all = screens();
        if (all.empty()) {
            return std::nullopt;
        }
        return all.front();
    }
    // The screen whose frame holds the point, else the primary screen.
    std::optional<ScreenDescription> screenContaining(Point point) const {
        for (const auto& screen : screens()) {
            if (screen.frame.contains(point)) {
                return screen;
            }
        }
        return primary();
    }
};

} // namespace platform::ui
