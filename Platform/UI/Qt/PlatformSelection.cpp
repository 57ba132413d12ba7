#include "Platform/UI/Qt/PlatformSelection.hpp"

#include <QByteArray>
#include <QtGlobal>

namespace platform::ui {

void preferX11Platform() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("xcb"));
    }
}

} // namespace platform::ui
