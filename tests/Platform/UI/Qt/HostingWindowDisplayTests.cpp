#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/QtEventPump.hpp"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace platform::ui {
namespace {

using test::pumpUntil;

// Covered by another window, a window's views hold still: nobody could see them move.
TEST(HostingWindowOnDisplay, aFullyCoveredWindowAsksForNoFramesUntilUncovered) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X display";
    }
    HostingWindow window({WindowKind::titled, "Loading"}, [] { return ProgressView(std::nullopt); });
    window.setFrame({60, 60, 120, 80});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 2 && window.isAnimationClockRunning(); }));

    QWidget cover;
    cover.setGeometry(0, 0, 400, 300);
    cover.show();
    ASSERT_TRUE(pumpUntil([&] { return !window.isAnimationClockRunning(); })) << "covered: no frames";
    const int paints = window.paintCount();
    test::pumpFor(300);
    EXPECT_EQ(window.paintCount(), paints);

    cover.hide();
    ASSERT_TRUE(pumpUntil([&] { return window.isAnimationClockRunning() && window.paintCount() > paints + 2; }))
        << "uncovered: the spinner turns again";
}

// A time-driven view's frames reach the screen without Qt's copy of the window, and a window
// uncovered after them shows their latest pixels, not that copy's older ones.
TEST(HostingWindowOnDisplay, timeDrivenFramesReachTheScreenAndAnUncoveredWindowKeepsThem) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X display";
    }
    // Red at first, green once the keyframes have run their 0.3 s.
    HostingWindow window({WindowKind::titled, "Fading"}, [] {
        return KeyframeAnimator({KeyframeTrack(0, {Keyframe{1, 0.3}})}, KeyframeRepeat::once,
                                [](const std::vector<double>& values) {
                                    return Rectangle()
                                        .fill(values.front() < 1 ? Color::rgb8(255, 0, 0) : Color::rgb8(0, 255, 0))
                                        .frame(Width{40}, Height{40});
                                })
            .frame(Width{120}, Height{80})
            .background(Color::white);
    });
    window.setFrame({60, 60, 120, 80});
    window.show();
    QWidget& widget = *window.qtWidget();
    const auto centre = [&] {
        const QPoint middle = widget.mapToGlobal(QPoint(60, 40));
        return widget.screen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 2 && !window.isAnimationClockRunning(); }));
    test::pumpFor(100);
    EXPECT_EQ(centre(), QColor(Qt::green));
    if (auto* copy = dynamic_cast<QImage*>(widget.backingStore()->paintDevice())) {
        EXPECT_NE(copy->pixelColor(60, 40), QColor(Qt::green)) << "the frames went past Qt's copy";
    }

    QWidget cover;
    cover.setGeometry(0, 0, 400, 300);
    cover.show();
    test::pumpFor(200);
    cover.hide();
    test::pumpFor(300);
    EXPECT_EQ(centre(), QColor(Qt::green)) << "uncovered";
}

// A time-driven view's frames start from the pixels under it: after what lies under it changes,
// they show the new backdrop, not the one they started from.
TEST(HostingWindowOnDisplay, timeDrivenFramesShowTheBackdropUnderThemAsItIsNow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X display";
    }
    auto backdrop = std::make_shared<Color>(Color::rgb8(255, 0, 0));
    HostingWindow window({WindowKind::titled, "Pulsing"}, [backdrop] {
        return KeyframeAnimator({KeyframeTrack(0, {Keyframe{1, 0.3}})}, KeyframeRepeat::forever,
                                [](const std::vector<double>& values) {
                                    return Rectangle()
                                        .fill(Color::rgb8(0, 0, 0).opacity(values.front()))
                                        .frame(Width{10}, Height{10})
                                        .frame(Width{40}, Height{40});
                                })
            .background(*backdrop)
            .frame(Width{120}, Height{80})
            .background(Color::white);
    });
    window.setFrame({60, 60, 120, 80});
    window.show();
    QWidget& widget = *window.qtWidget();
    // Inside the view's rectangle, beside what it draws.
    const auto besideTheDrawing = [&] {
        const QPoint point = widget.mapToGlobal(QPoint(75, 40));
        return widget.screen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 5; }));
    EXPECT_EQ(besideTheDrawing(), QColor(Qt::red));

    *backdrop = Color::rgb8(0, 0, 255);
    window.invalidate();
    const int paints = window.paintCount();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > paints + 5; }));
    EXPECT_EQ(besideTheDrawing(), QColor(Qt::blue));
}

// The pixels a window keeps for its time-driven views' frames go while it is hidden or resized to
// show none of them, and the frames after it come back draw the same picture.
TEST(HostingWindowOnDisplay, framePixelsAreLetGoWhileHiddenOrCollapsedAndMadeAgainForTheSamePicture) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X display";
    }
    const QRect open{60, 60, 160, 100};
    auto isOpen = std::make_shared<bool>(true);
    // Frames keep coming, each drawing the same square.
    HostingWindow window({WindowKind::titled, "Steady"}, [isOpen] {
        return If(*isOpen,
                  [] {
                      return KeyframeAnimator({KeyframeTrack(0, {Keyframe{1, 0.3}})}, KeyframeRepeat::forever,
                                              [](const std::vector<double>& values) {
                                                  return Rectangle()
                                                      .fill(values.front() >= 0 ? Color::rgb8(0, 160, 0)
                                                                                : Color::rgb8(255, 0, 0))
                                                      .frame(Width{30}, Height{30});
                                              });
                  })
            .frame(Frame::fill())
            .background(Color::rgb8(40, 40, 200));
    });
    window.setFrame({double(open.x()), double(open.y()), double(open.width()), double(open.height())});
    window.show();
    QWidget& widget = *window.qtWidget();
    const auto picture = [&] {
        const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
        return widget.screen()->grabWindow(0, origin.x(), origin.y(), open.width(), open.height()).toImage();
    };
    ASSERT_TRUE(pumpUntil([&] { return window.framePixelBytes() > 0; })) << "frames drawn by the app";
    const QImage shown = picture();

    struct Case {
        const char* name;
        std::function<void()> leave;
        std::function<void()> comeBack;
    };
    const Case cases[] = {
        {"hidden", [&] { window.hide(); }, [&] { window.show(); }},
        {"collapsed",
         [&] {
             *isOpen = false;
             window.invalidate();
             window.setFrame({double(open.x()), double(open.y()), 40, 20});
         },
         [&] {
             *isOpen = true;
             window.invalidate();
             window.setFrame({double(open.x()), double(open.y()), double(open.width()), double(open.height())});
         }},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        example.leave();
        EXPECT_TRUE(pumpUntil([&] { return window.framePixelBytes() == 0; })) << "nothing held";
        test::pumpFor(200);
        EXPECT_EQ(window.framePixelBytes(), 0U) << "nothing made again meanwhile";

        example.comeBack();
        ASSERT_TRUE(pumpUntil([&] { return widget.size() == open.size() && window.framePixelBytes() > 0; }))
            << "made again for the next frame";
        test::pumpFor(100);
        EXPECT_EQ(picture(), shown);
    }
}

} // namespace
} // namespace platform::ui
