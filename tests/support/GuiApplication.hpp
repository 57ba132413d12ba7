#pragma once

#include <QGuiApplication>

namespace platform::test {

// Qt's fonts and painting need an application object; tests share one for the process. It
// paints offscreen unless the run asks for another platform, so no display is needed.
inline void ensureGuiApplication() {
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
}

} // namespace platform::test
