#include "support/PrivateXServer.hpp"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Widgets on a real X display of the process's own (focus and modality need a window system
// other tests do not share); offscreen when no display can be started.
class DisplayEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        static testing_support::PrivateXServer server;
        if (!server.display().empty()) {
            ::setenv("DISPLAY", server.display().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        // Never destroyed, for the same reason as the offscreen tests' application.
        static const QApplication* const application = new QApplication(argc, argv);
        static_cast<void>(application);
        std::fprintf(stderr, "widget tests on the %s platform\n", qPrintable(QGuiApplication::platformName()));
    }
};

const testing::Environment* const registered = testing::AddGlobalTestEnvironment(new DisplayEnvironment);

} // namespace
