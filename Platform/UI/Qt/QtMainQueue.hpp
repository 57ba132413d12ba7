#pragma once

#include "Platform/Core/Threading/MainQueue.hpp"

class QObject;

namespace platform {

// Runs posted tasks on the Qt event loop of the thread that owns `context` (the app's main
// thread). Tasks posted after the context is destroyed are dropped.
class QtMainQueue final : public MainQueue {
public:
    explicit QtMainQueue(QObject* context);
    void post(Task task) override;

private:
    QObject* m_context;
};

} // namespace platform
