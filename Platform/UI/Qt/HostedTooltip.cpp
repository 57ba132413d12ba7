#include "Platform/UI/Qt/HostedTooltip.hpp"

#include "Platform/UI/Qt/TooltipWindow.hpp"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr int defaultDelayMilliseconds = 800;

} // namespace

class HostedTooltip::Timer final : public QTimer {};

HostedTooltip::HostedTooltip(QWidget& window, HelpLookup lookup)
    : m_window(window), m_lookup(std::move(lookup)), m_timer(std::make_unique<Timer>()) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(defaultDelayMilliseconds);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { show(); });
}

HostedTooltip::~HostedTooltip() {
    hide();
}

void HostedTooltip::setDelay(double seconds) {
    m_timer->setInterval(static_cast<int>(std::lround(std::max(0.0, seconds) * 1000)));
}

void HostedTooltip::pointerMoved(Point location) {
    m_location = location;
    if (m_shown) {
        // The tip stays while the pointer moves within the same help.
        if (m_lookup(location) == m_shown) {
            return;
        }
        hide();
    }
    m_timer->start();
}

void HostedTooltip::hide() {
    m_timer->stop();
    if (m_shown) {
        m_shown.reset();
        TooltipWindow::hide();
    }
}

std::optional<std::string> HostedTooltip::shownText() const {
    // A press or a key elsewhere may have taken the tip away.
    return m_shown && TooltipWindow::shownText() == m_shown ? m_shown : std::nullopt;
}

void HostedTooltip::show() {
    const std::optional<std::string> text = m_lookup(m_location);
    if (!text || text->empty() || !m_window.isVisible()) {
        return;
    }
    m_shown = text;
    const QPoint global = m_window.mapToGlobal(
        QPoint(static_cast<int>(std::lround(m_location.x)), static_cast<int>(std::lround(m_location.y))));
    TooltipWindow::show(*text, global);
}

} // namespace platform::ui
