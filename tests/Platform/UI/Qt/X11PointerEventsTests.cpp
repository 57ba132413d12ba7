#include "Platform/UI/Qt/X11PointerEvents.hpp"
#include "support/PrivateXServer.hpp"
#include "support/XTestKeyboard.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <xcb/xtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace platform::ui {
namespace {

using namespace std::chrono_literals;

// Another client on the display that moves the pointer and presses its buttons.
class FakeHand {
public:
    explicit FakeHand(const std::string& display) : m_input(display) {}

    bool usable() const { return m_input.available(); }
    void moveTo(int x, int y) {
        xcb_test_fake_input(m_input.connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_input.root(),
                            std::int16_t(x), std::int16_t(y), 0);
        m_input.sync();
    }
    // Down and up at once, as a quick tap does.
    void click(std::uint8_t button) {
        xcb_test_fake_input(m_input.connection(), XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, m_input.root(), 0, 0, 0);
        xcb_test_fake_input(m_input.connection(), XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, m_input.root(), 0, 0,
                            0);
        m_input.sync();
    }

private:
    testing_support::XTestKeyboard m_input;
};

class X11PointerEventsTest : public testing::Test {
protected:
    void SetUp() override {
        if (m_server.display().empty()) {
            GTEST_SKIP() << "no Xvfb";
        }
        m_events = X11PointerEvents::open(m_server.display());
        ASSERT_NE(m_events, nullptr) << "Xvfb has XInput 2";
        m_hand.emplace(m_server.display());
        ASSERT_TRUE(m_hand->usable());
        m_events->onMoved = [this](std::chrono::milliseconds age) {
            ++moves;
            lastAge = age;
        };
        m_events->onButtonPressed = [this] { ++presses; };
    }

    // Moves until a move is reported: everything the hand did before has been reported too.
    bool moveUntilReported() {
        const int before = moves;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (int step = 0; moves == before && std::chrono::steady_clock::now() < deadline; ++step) {
            m_hand->moveTo(100 + step % 50, 100);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return moves > before;
    }

    testing_support::PrivateXServer m_server;
    std::unique_ptr<X11PointerEvents> m_events;
    std::optional<FakeHand> m_hand;
    int moves = 0;
    int presses = 0;
    std::chrono::milliseconds lastAge{-1};
};

TEST_F(X11PointerEventsTest, reportsMovesOnlyWhileWatchedWithTheirAge) {
    m_hand->moveTo(10, 10);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(moves, 0);

    m_events->setWatchesMotion(true);
    ASSERT_TRUE(moveUntilReported());
    EXPECT_GE(lastAge, 0ms);
    EXPECT_LT(lastAge, EventAge::longest);
}

TEST_F(X11PointerEventsTest, reportsLeftAndRightPressesOnlyWhileWatched) {
    m_events->setWatchesMotion(true);
    ASSERT_TRUE(moveUntilReported());
    m_hand->click(1);
    ASSERT_TRUE(moveUntilReported());
    EXPECT_EQ(presses, 0) << "presses are not watched";

    m_events->setWatchesPresses(true);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (presses == 0 && std::chrono::steady_clock::now() < deadline) {
        m_hand->click(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_GT(presses, 0);
    ASSERT_TRUE(moveUntilReported());

    struct Case {
        const char* name;
        std::uint8_t button;
        bool reported;
    };
    const Case cases[] = {
        {"left", 1, true}, {"middle", 2, false}, {"right", 3, true}, {"wheel up", 4, false}, {"wheel down", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = presses;
        m_hand->click(c.button);
        ASSERT_TRUE(moveUntilReported());
        EXPECT_EQ(presses - before, c.reported ? 1 : 0);
    }
}

TEST_F(X11PointerEventsTest, aPressThatCameWhileTheWatchChangedIsReportedWithoutAnotherEvent) {
    m_events->setWatchesPresses(true);
    m_events->setWatchesMotion(true);
    ASSERT_TRUE(moveUntilReported());

    // The press waits on the socket when the watch changes: sending the change reads it into
    // the connection's queue, where the socket's notifier no longer sees it.
    m_hand->click(1);
    std::this_thread::sleep_for(50ms);
    m_events->setWatchesMotion(false);
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (presses == 0 && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(presses, 1);
}

TEST_F(X11PointerEventsTest, tellsWhereThePointerIsInPixels) {
    m_hand->moveTo(123, 45);
    EXPECT_EQ(m_events->position(), (Point{123, 45}));
    m_hand->moveTo(600, 400);
    EXPECT_EQ(m_events->position(), (Point{600, 400}));
    EXPECT_EQ(moves, 0) << "asking is no move";
}

TEST(X11PointerEvents, withoutAnXServerThereAreNone) {
    EXPECT_EQ(X11PointerEvents::open("unix:/nonexistent/socket"), nullptr);
}

} // namespace
} // namespace platform::ui
