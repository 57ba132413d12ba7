#include "Platform/UI/Qt/XcbQueryConnection.hpp"
#include "support/PrivateXServer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::ui {
namespace {

TEST(XcbQueryConnection, isOneConnectionWhileHeldAndOpensAgainAfterItsLastHolderLetGo) {
    testing_support::PrivateXServer server;
    if (server.display().empty()) {
        GTEST_SKIP() << "no Xvfb";
    }
    auto first = XcbQueryConnection::of(server.display());
    auto second = XcbQueryConnection::of(server.display());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first->root(), xcb_window_t(XCB_WINDOW_NONE));
    first.reset();
    second.reset();

    auto reopened = XcbQueryConnection::of(server.display());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(xcb_connection_has_error(reopened->get()), 0);
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_get_input_focus_reply(reopened->get(), xcb_get_input_focus(reopened->get()), &error));
    EXPECT_EQ(error, nullptr);
    std::free(error);
}

TEST(XcbQueryConnection, thereIsNoneWithoutAnXServer) {
    EXPECT_EQ(XcbQueryConnection::of("unix:/nonexistent/socket"), nullptr);
    EXPECT_EQ(XcbQueryConnection::of("unix:/nonexistent/socket"), nullptr);
}

} // namespace
} // namespace platform::ui
