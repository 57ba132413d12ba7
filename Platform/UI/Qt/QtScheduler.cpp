#include "Platform/UI/Qt/QtScheduler.hpp"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <memory>

namespace platform {

QtScheduler::QtScheduler(QObject* context) : m_context(context) {}

SystemTime QtScheduler::now() const {
    return std::chrono::system_clock::now();
}

Subscription QtScheduler::schedule(std::chrono::milliseconds delay, Task task) {
    auto* timer = new QTimer(m_context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QPointer<QTimer> guarded(timer);
    auto shared = std::make_shared<Task>(std::move(task));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, shared] {
        timer->deleteLater();
        // Moved out first: the task may end its own subscription, which releases the timer.
        auto run = std::move(*shared);
        *shared = nullptr;
        if (run) {
            run();
        }
    });
    timer->start(std::max<std::chrono::milliseconds>(delay, std::chrono::milliseconds(0)));
    return Subscription([guarded, shared] {
        *shared = nullptr;
        if (guarded) {
            guarded->stop();
            guarded->deleteLater();
        }
    });
}

} // namespace platform
