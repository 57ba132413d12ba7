#include "Platform/UI/Qt/QtDelayedTask.hpp"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace platform::ui {

void runOnMainAfter(double seconds, std::function<void()> task) {
    const int milliseconds = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000));
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), [task = std::move(task)] { task(); });
}

} // namespace platform::ui
