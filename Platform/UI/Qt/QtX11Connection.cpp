#include "Platform/UI/Qt/QtX11Connection.hpp"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace platform::ui {

xcb_connection_t* qtX11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

} // namespace platform::ui
