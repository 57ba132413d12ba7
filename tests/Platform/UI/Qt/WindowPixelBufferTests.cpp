#include "Platform/UI/Qt/WindowPixelBuffer.hpp"
#include "support/QtEventPump.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform::ui {
namespace {

using test::pumpUntil;

// Frames that change part of a rectangle sent before send that part alone: the screen must then
// show, in every rectangle the frames drew, what the last frame there drew, wherever in it the
// change falls and whatever other rectangles' frames came in between.
TEST(WindowPixelBufferOnDisplay, framesChangingPartOfARectangleLeaveTheScreenShowingAllTheyDrew) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X display";
    }
    QWidget widget;
    widget.setGeometry(60, 60, 160, 100);
    widget.show();
    ASSERT_TRUE(pumpUntil([&] { return widget.isVisible() && widget.windowHandle()->isExposed(); }));
    test::pumpFor(200);

    // Each frame fills its rectangle red, then the given parts of it.
    struct Frame {
        QRect rect;
        std::vector<std::pair<QRect, QColor>> parts;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const QRect card(20, 10, 60, 30);
    const QColor green(Qt::green);
    const QColor blue(Qt::blue);
    const Case cases[] = {
        {"inside", {{card, {}}, {card, {{{40, 20, 3, 4}, green}}}}},
        {"the corners", {{card, {{{20, 10, 2, 2}, green}}}, {card, {{{78, 38, 2, 2}, green}}}}},
        {"two places far apart", {{card, {}}, {card, {{{21, 11, 1, 1}, green}, {{75, 35, 1, 1}, blue}}}}},
        {"a whole column", {{card, {}}, {card, {{{50, 10, 1, 30}, green}}}}},
        {"beside another's frames",
         {{card, {}}, {{100, 50, 20, 20}, {{{105, 55, 4, 4}, blue}}}, {card, {{{30, 15, 1, 1}, green}}}}},
        {"after another over part of it",
         {{card, {}}, {{70, 30, 30, 20}, {{{70, 30, 30, 20}, blue}}}, {card, {{{30, 15, 1, 1}, green}}}}},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        WindowPixelBuffer pixels(widget);
        QImage expected(widget.size(), QImage::Format_RGB32);
        QRegion drawn;
        for (const Frame& frame : example.frames) {
            const auto draw = [&](QPainter& painter) {
                painter.fillRect(frame.rect, Qt::red);
                for (const auto& [part, colour] : frame.parts) {
                    painter.fillRect(part, colour);
                }
            };
            ASSERT_TRUE(pixels.present({frame.rect}, draw));
            QPainter painter(&expected);
            painter.setClipRect(frame.rect);
            draw(painter);
            drawn += frame.rect;
        }
        test::pumpFor(100);
        const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
        const QImage shown =
            widget.screen()->grabWindow(0, origin.x(), origin.y(), widget.width(), widget.height()).toImage();
        for (const QRect& area : drawn) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    ASSERT_EQ(shown.pixelColor(x, y), expected.pixelColor(x, y)) << "at " << x << "," << y;
                }
            }
        }
    }
}

} // namespace
} // namespace platform::ui
