#include "support/ScopedEnvironment.hpp"
#include "support/WaylandSession.hpp"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <filesystem>
#include <string>

namespace platform::ui {
namespace {

// The desktops the Wayland tests run on: each starts here with an XWayland that the tests' X
// clients reach, and with its native window.
class WaylandSessionTest : public testing::TestWithParam<const char*> {};

TEST_P(WaylandSessionTest, startsWithXWaylandAndANativeWindow) {
    testing_support::WaylandSession session(GetParam());
    if (!session.unavailable().empty()) {
        GTEST_SKIP() << session.unavailable();
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(session.variable("XDG_RUNTIME_DIR")) /
                                        session.variable("WAYLAND_DISPLAY")));
    testing_support::ScopedEnvironment environment;
    environment.set("XAUTHORITY", session.environment().contains("XAUTHORITY")
                                      ? std::optional(session.variable("XAUTHORITY"))
                                      : std::nullopt);
    xcb_connection_t* connection = xcb_connect(session.variable("DISPLAY").c_str(), nullptr);
    EXPECT_EQ(xcb_connection_has_error(connection), 0) << "XWayland at " << session.variable("DISPLAY");
    xcb_disconnect(connection);
    EXPECT_FALSE(session.variable("NATIVE_WINDOW_PID").empty());
}

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandSessionTest, testing::Values("sway", "kwin", "gnome-shell"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace platform::ui
