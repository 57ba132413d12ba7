#include "Platform/UI/Qt/QtMainQueue.hpp"

#include <QMetaObject>
#include <QObject>

namespace platform {

QtMainQueue::QtMainQueue(QObject* context) : m_context(context) {}

void QtMainQueue::post(Task task) {
    QMetaObject::invokeMethod(m_context, std::move(task), Qt::QueuedConnection);
}

} // namespace platform
