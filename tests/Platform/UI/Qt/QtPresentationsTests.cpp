#include "Platform/UI/Presentation/Presentation.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/QtEventPump.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using test::pumpFor;
using test::pumpUntil;

void clickAt(QWindow* window, QPoint point) {
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
}

// A window with a pill that toggles a popover or a sheet; the test keeps the flags as a view
// model would.
struct PresentingWindow {
    bool popoverShown = false;
    bool sheetShown = false;
    int pillClicks = 0;
    int dismissals = 0;
    int insideClicks = 0;
    HostingWindow window{{WindowKind::titled, "Presenting"}, [this] { return body(); }};

    PresentingWindow() { window.setFrame({100, 100, 300, 200}); }

    View body() {
        const View pill =
            Button(Text("Credits").frame(Width{80}, Height{24}).background(Color::hex(0x333333)),
                   [this] {
                       ++pillClicks;
                       popoverShown = !popoverShown;
                       window.invalidate();
                   })
                .popover(
                    popoverShown,
                    [this] {
                        ++dismissals;
                        popoverShown = false;
                        window.invalidate();
                    },
                    [this] { return Button(Text("Top up").frame(Width{120}, Height{40}), [this] { ++insideClicks; }); },
                    Edge::bottom)
                .sheet(sheetShown, nullptr, [this] {
                    return Button(Text("Close").frame(Width{160}, Height{80}).background(Color::black), [this] {
                        sheetShown = false;
                        window.invalidate();
                    });
                });
        return VStack({pill, Spacer()}).padding(10).frame(Frame::fill());
    }

    void show() {
        window.show();
        ASSERT_TRUE(pumpUntil([this] { return window.paintCount() > 0 && window.qtWidget()->isVisible(); }));
        window.qtWindow()->requestActivate();
        pumpUntil([this] { return window.qtWidget()->isActiveWindow(); }, 1000);
    }

    // The pill: 80 x 24 centred at the top, 10 from the top.
    QPoint pillCentre() const { return {150, 22}; }
};

TEST(QtPopover, opensBelowItsAnchorAndAClickOutsideClosesItWithoutReachingTheAnchor) {
    PresentingWindow host;
    host.show();
    clickAt(host.window.qtWindow(), host.pillCentre());
    ASSERT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget* popover = QApplication::activePopupWidget();
    ASSERT_TRUE(pumpUntil([&] { return popover->isVisible(); }));
    const QPoint anchorBottom = host.window.qtWidget()->mapToGlobal(QPoint(150, 34));
    EXPECT_EQ(popover->geometry().top(), anchorBottom.y()) << "hangs from the anchor's bottom edge";
    EXPECT_NEAR(popover->geometry().center().x(), anchorBottom.x(), 1);
    EXPECT_EQ(popover->height(), 40 + static_cast<int>(popoverArrowLength));

    // A click inside reaches the popover's own button (below the arrow).
    clickAt(popover->windowHandle(), QPoint(60, static_cast<int>(popoverArrowLength) + 20));
    EXPECT_EQ(host.insideClicks, 1);
    EXPECT_TRUE(popover->isVisible());

    clickAt(host.window.qtWindow(), host.pillCentre());
    ASSERT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    pumpFor(50);
    EXPECT_EQ(host.dismissals, 1);
    EXPECT_FALSE(host.popoverShown);
    EXPECT_EQ(host.pillClicks, 1) << "the closing click is not replayed on the pill";

    clickAt(host.window.qtWindow(), host.pillCentre());
    EXPECT_TRUE(pumpUntil([] { return QApplication::activePopupWidget() != nullptr; })) << "and opens again";
}

TEST(QtSheet, blocksItsWindowUntilItCloses) {
    PresentingWindow host;
    host.show();
    host.sheetShown = true;
    host.window.invalidate();
    QWidget* sheet = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowModality() == Qt::WindowModal) {
                sheet = widget;
            }
        }
        return sheet != nullptr;
    }));
    EXPECT_EQ(sheet->size(), QSize(160, 80));
    EXPECT_EQ(sheet->geometry().top(), host.window.qtWidget()->geometry().top());

    clickAt(host.window.qtWindow(), host.pillCentre());
    pumpFor(50);
    EXPECT_EQ(host.pillClicks, 0) << "the window under a sheet takes no clicks";

    clickAt(sheet->windowHandle(), QPoint(80, 40));
    ASSERT_TRUE(pumpUntil([&] { return !host.sheetShown; }));
    ASSERT_TRUE(pumpUntil([&] { return QApplication::modalWindow() == nullptr; }));
    clickAt(host.window.qtWindow(), host.pillCentre());
    EXPECT_EQ(host.pillClicks, 1);
}

} // namespace
} // namespace platform::ui
