#include "Platform/UI/Windowing/SwayWindowFocus.hpp"
#include "support/FakeSwayServer.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

TEST(SwayWindowFocus, asksSwayToFocusTheXWindowAndTellsWhetherItDid) {
    struct Case {
        const char* results;
        bool focused;
    };
    const Case cases[] = {
        {R"([{"success":true}])", true},
        {R"([{"success":false,"error":"No matching node."}])", false},
        {R"([])", false},
        {R"([{"success":"yes"}])", false},
        {"not JSON", false},
    };
    testing_support::TemporaryDirectory folder;
    testing_support::FakeSwayServer server(folder / "sway-ipc.sock");
    const SwayWindowFocus focus(server.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.results);
        server.setCommandResults(c.results);
        EXPECT_EQ(focus.focusX11Window(4194309), c.focused);
    }
    EXPECT_EQ(server.commands(), std::vector<std::string>(std::size(cases), "[id=4194309] focus"));
}

TEST(SwayWindowFocus, withoutSwayNothingIsFocused) {
    testing_support::TemporaryDirectory folder;
    EXPECT_FALSE(SwayWindowFocus(folder / "no-such.sock").focusX11Window(1));
    EXPECT_FALSE(SwayWindowFocus("").focusX11Window(1));
}

} // namespace
} // namespace platform::ui
