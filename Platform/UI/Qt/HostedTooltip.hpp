#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace platform::ui {

// Shows the help text under a resting pointer once it has rested for the delay, and hides it
// when the pointer moves to another text, leaves or presses.
class HostedTooltip {
public:
    using HelpLookup = std::function<std::optional<std::string>(Point location)>;

    HostedTooltip(QWidget& window, HelpLookup lookup);
    ~HostedTooltip();
    HostedTooltip(const HostedTooltip&) = delete;
    HostedTooltip& operator=(const HostedTooltip&) = delete;

    void setDelay(double seconds);
    void pointerMoved(Point location);
    void hide();
    // The text on screen, if this window shows one.
    std::optional<std::string> shownText() const;

private:
    class Timer;
    void show();

    QWidget& m_window;
    HelpLookup m_lookup;
    std::unique_ptr<Timer> m_timer;
    Point m_location;
    std::optional<std::string> m_shown;
};

} // namespace platform::ui
