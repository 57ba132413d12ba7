#include "Platform/UI/Qt/XcbEventConnection.hpp"

#include "Platform/UI/Qt/X11DesktopWindows.hpp"
#include "Platform/UI/Qt/X11PointerEvents.hpp"
#include "support/PrivateXServer.hpp"
#include "support/XTestKeyboard.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace platform::ui {
namespace {

using namespace std::chrono_literals;

bool processEventsUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// Another client on the display: it sets the root's current workspace and moves the pointer.
class OtherClient {
public:
    explicit OtherClient(const std::string& display) : m_input(display) {}

    bool usable() const { return m_input.available(); }
    void setCurrentWorkspace(std::uint32_t workspace) {
        const char* name = "_NET_CURRENT_DESKTOP";
        xcb_connection_t* connection = m_input.connection();
        auto* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, m_input.root(), atom->atom, XCB_ATOM_CARDINAL, 32, 1,
                            &workspace);
        std::free(atom);
        m_input.sync();
    }
    void moveTo(int x, int y) {
        xcb_test_fake_input(m_input.connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_input.root(),
                            std::int16_t(x), std::int16_t(y), 0);
        m_input.sync();
    }

private:
    testing_support::XTestKeyboard m_input;
};

class XcbEventConnectionTest : public testing::Test {
protected:
    void SetUp() override {
        if (m_server.display().empty()) {
            GTEST_SKIP() << "no Xvfb";
        }
        m_other.emplace(m_server.display());
        ASSERT_TRUE(m_other->usable());
    }

    testing_support::PrivateXServer m_server;
    std::optional<OtherClient> m_other;
};

TEST_F(XcbEventConnectionTest, everyReaderHearsEachEventAndTheEndOfItsReadingUntilItGoes) {
    auto connection = XcbEventConnection::of(m_server.display());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(XcbEventConnection::of(m_server.display()), connection);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // In effect before the other client changes anything: its requests may reach the server first.
    std::free(
        xcb_request_check(connection->get(), xcb_change_window_attributes_checked(connection->get(), connection->root(),
                                                                                  XCB_CW_EVENT_MASK, &mask)));

    struct Heard {
        int notices = 0;
        int readings = 0;
    };
    Heard first;
    Heard second;
    const auto readerFor = [](Heard& heard) {
        return XcbEventConnection::Reader{.take =
                                              [&heard](const xcb_generic_event_t& event) {
                                                  heard.notices += (event.response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
                                              },
                                          .readingEnded = [&heard] { ++heard.readings; }};
    };
    Subscription firstReading = connection->addReader(readerFor(first));
    Subscription secondReading = connection->addReader(readerFor(second));

    m_other->setCurrentWorkspace(1);
    ASSERT_TRUE(processEventsUntil([&] { return first.notices == 1 && second.notices == 1; }));
    EXPECT_GE(first.readings, 1);
    EXPECT_EQ(first.readings, second.readings);

    secondReading.reset();
    m_other->setCurrentWorkspace(2);
    ASSERT_TRUE(processEventsUntil([&] { return first.notices == 2; }));
    EXPECT_EQ(second.notices, 1);
}

TEST_F(XcbEventConnectionTest, thePointerAndDesktopWatchersOfOneDisplayEachHearTheirOwnAndOneGoneLeavesTheOther) {
    auto windows = X11DesktopWindows::open(m_server.display());
    auto pointer = X11PointerEvents::open(m_server.display());
    ASSERT_NE(pointer, nullptr) << "Xvfb has XInput 2";
    // A round trip on the watchers' connection: their selections are in effect before the other
    // client changes anything, and what the wait read is handed on at the next turn.
    const auto shared = XcbEventConnection::of(m_server.display());
    std::free(xcb_get_input_focus_reply(shared->get(), xcb_get_input_focus(shared->get()), nullptr));
    shared->readSoon();
    int workspaceChanges = 0;
    int moves = 0;
    const Subscription workspaces = windows->onActiveWorkspaceChanged([&] { ++workspaceChanges; });
    pointer->onMoved = [&](std::chrono::milliseconds) { ++moves; };
    pointer->setWatchesMotion(true);

    m_other->setCurrentWorkspace(1);
    ASSERT_TRUE(processEventsUntil([&] {
        m_other->moveTo(100 + moves % 50, 100);
        return moves > 0 && workspaceChanges == 1;
    }));

    pointer.reset();
    m_other->setCurrentWorkspace(2);
    EXPECT_TRUE(processEventsUntil([&] { return workspaceChanges == 2; }));
}

TEST(XcbEventConnection, thereIsNoneWithoutAnXServer) {
    EXPECT_EQ(XcbEventConnection::of("unix:/nonexistent/socket"), nullptr);
}

} // namespace
} // namespace platform::ui
