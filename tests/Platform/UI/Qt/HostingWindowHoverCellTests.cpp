#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/DesktopProbe.hpp"
#include "support/QtEventPump.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

using test::pumpFor;
using test::pumpUntil;

// What the toolkit hands the window: its moves and crossings.
class PointerCount final : public QObject {
public:
    explicit PointerCount(QWindow& window) { window.installEventFilter(this); }
    int moves = 0;
    int enters = 0;
    int leaves = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
            ++moves;
            break;
        case QEvent::Enter:
            ++enters;
            break;
        case QEvent::Leave:
            ++leaves;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The pointer glides in small steps over a part where moving changes nothing: the moves stay
// with the window system, while hover still begins and ends where a view's edge is crossed,
// clicks and wheels still arrive, and the window is entered and left once.
TEST(HostingWindowHoverCell, movesOverAStillPartReachNoOneWhileHoverClicksAndCrossingsStayAsTheyWere) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X display";
    }
    testing_support::DesktopProbe probe(qgetenv("DISPLAY").toStdString());
    ASSERT_TRUE(probe.usable());
    std::vector<std::string> events;
    HostingWindow window({WindowKind::overlayPanel, "Cells"}, [&] {
        return HStack(Spacing{0},
                      {Button(View(Color::white).frame(Width{100}, Height{60}), [&] { events.push_back("click"); }),
                       View(Color::black).frame(Width{100}, Height{60}).onHover([&](bool inside) {
                           events.push_back(inside ? "enter" : "leave");
                       })});
    });
    window.onWheel = [&](Point, Point) { events.push_back("wheel"); };
    window.setFrame({100, 100, 200, 60});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0 && window.qtWindow()->isExposed(); }));
    PointerCount count(*window.qtWindow());
    const auto glide = [&](double fromX) {
        for (int step = 0; step < 8; ++step) {
            probe.movePointer({fromX + 3 * step, 125.0 + step % 3});
            pumpFor(20);
        }
    };

    probe.movePointer({130, 130});
    ASSERT_TRUE(pumpUntil([&] { return count.enters == 1 && count.moves > 0; }));
    pumpFor(50);
    const int movesBefore = count.moves;
    glide(132);
    EXPECT_EQ(count.moves, movesBefore) << "moves over the button's still part";

    probe.movePointer({250, 130});
    ASSERT_TRUE(pumpUntil([&] { return events == std::vector<std::string>{"enter"}; }));
    pumpFor(300); // the hover's rebuild and any animation settle
    probe.movePointer({252, 131});
    pumpFor(50);
    const int movesInside = count.moves;
    glide(255);
    EXPECT_EQ(count.moves, movesInside) << "moves inside the hover view";

    probe.movePointer({140, 130});
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events.back(), "leave");
    pumpFor(300);
    probe.movePointer({142, 131});
    pumpFor(50);
    probe.instantClick();
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events.back(), "click");
    pumpFor(300);
    probe.movePointer({144, 132});
    pumpFor(50);
    probe.instantClick(4);
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events.back(), "wheel");

    probe.movePointer({140, 300});
    ASSERT_TRUE(pumpUntil([&] { return count.leaves == 1; })) << "left straight from a still part";
    pumpFor(100);
    EXPECT_EQ(count.enters, 1);
    EXPECT_EQ(count.leaves, 1);
}

} // namespace
} // namespace platform::ui
