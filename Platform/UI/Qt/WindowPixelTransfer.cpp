#include "Platform/UI/Qt/WindowPixelTransfer.hpp"

#include <QByteArray>
#include <QtGlobal>

namespace platform::ui {

namespace {

// Read by Qt's X11 connection when it is made.
constexpr char sharedMemoryOff[] = "QT_XCB_NO_MITSHM";

} // namespace

WindowPixelTransfer::WindowPixelTransfer() {
    if (!qEnvironmentVariableIsSet(sharedMemoryOff)) {
        m_chosen = qputenv(sharedMemoryOff, "1");
    }
}

WindowPixelTransfer::~WindowPixelTransfer() {
    if (m_chosen) {
        qunsetenv(sharedMemoryOff);
    }
}

} // namespace platform::ui
