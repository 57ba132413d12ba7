#pragma once

#include <QGuiApplication>

namespace platform::test {

// Qt's fonts and painting need an application object; tests share one for the process.
inline void ensureGuiApplication() {
    if (QGuiApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
}

} // namespace platform::test
