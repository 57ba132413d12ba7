#pragma once

#include <QApplication>

namespace platform::test {

// Qt's fonts and painting need an application object, and menus and tooltips one for widgets;
// tests share one for the process. It paints offscreen unless the run asks for another platform, so no display is
// needed. The application is never destroyed: at exit it would delete pointing devices after Qt's device registry, made
// later on first pointer event, was already gone.
inline void ensureGuiApplication() {
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        static const QApplication* const application = new QApplication(argc, argv);
        static_cast<void>(application);
    }
}

} // namespace platform::test
