#pragma once

#include <QGuiApplication>

namespace platform::bench {

// Fonts and painting need an application object; benchmarks share one for the process and draw
// offscreen, so no display is needed.
inline void ensureOffscreenApplication() {
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "platform_benchmarks";
        static char* argv[] = {name, nullptr};
        static QGuiApplication application(argc, argv);
    }
}

} // namespace platform::bench
