#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/QtEventPump.hpp"
#include "support/TemporaryDirectory.hpp"

#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform::ui {
namespace {

using test::click;
using test::movePointer;
using test::pumpFor;
using test::pumpUntil;

const TimingCurve islandCurve{{0.2, 0.9}, {0.3, 1.0}};

TEST(OverlayPanel, animatedFrameChangeEndsOnTheTargetAndPassesBetween) {
    HostingWindow panel({WindowKind::overlayPanel}, [] { return View(Color::black); });
    panel.setFrame({600, 0, 180, 32});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.paintCount() > 0; }));
    EXPECT_FALSE(panel.qtWindow()->flags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(panel.qtWindow()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.qtWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));

    const Rect target{460, 0, 460, 188};
    panel.setSizeLimits({120, 24}, {462, 190});
    int completions = 0;
    bool sawBetween = false;
    panel.onFrameChanged = [&](const Rect& frame) {
        sawBetween = sawBetween || (frame.width > 180 && frame.width < 460);
    };
    panel.animateFrame(target, 0.18, islandCurve, [&] { ++completions; });
    EXPECT_TRUE(panel.isAnimatingFrame());
    ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
    EXPECT_EQ(panel.frame(), target);
    EXPECT_TRUE(sawBetween);
    EXPECT_FALSE(panel.isAnimatingFrame());
    pumpFor(60);
    EXPECT_EQ(completions, 1);
}

TEST(OverlayPanel, aSlidingFrameLaysTheViewsOutAtEachSizeWithoutBuildingThemAgain) {
    int builds = 0;
    HostingWindow panel({WindowKind::overlayPanel}, [&] {
        ++builds;
        return ZStack({View(Color::black), Text("DovuNotch").testId("title")}).frame(Frame::fill());
    });
    panel.setFrame({600, 0, 180, 32});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.paintCount() > 0; }));
    pumpFor(60);
    const int built = builds;
    const int paints = panel.paintCount();

    const Rect target{460, 0, 460, 188};
    panel.setSizeLimits({120, 24}, {462, 190});
    bool completed = false;
    panel.animateFrame(target, 0.18, islandCurve, [&] { completed = true; });
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    pumpFor(60);
    EXPECT_GT(panel.paintCount(), paints + 2) << "the slide paints its steps";
    EXPECT_EQ(builds, built) << "only the size changed";
    const LayoutTree& tree = panel.layoutNow();
    EXPECT_EQ(tree.size(), target.size());
    const Point centre = tree.find(TestId{"title"}).frame().center();
    EXPECT_NEAR(centre.x, target.width / 2, 0.5);
    EXPECT_NEAR(centre.y, target.height / 2, 0.5);
}

TEST(OverlayPanel, aNewerFrameReplacesARunningAnimationWithoutItsCompletion) {
    HostingWindow panel({WindowKind::overlayPanel}, [] { return View(Color::black); });
    panel.setFrame({600, 0, 180, 32});
    panel.show();
    bool firstCompleted = false;
    panel.animateFrame({460, 0, 460, 188}, 0.5, islandCurve, [&] { firstCompleted = true; });
    pumpFor(40);
    panel.setFrame({500, 0, 200, 40});
    EXPECT_FALSE(panel.isAnimatingFrame());
    pumpFor(600);
    EXPECT_FALSE(firstCompleted);
    EXPECT_EQ(panel.frame(), (Rect{500, 0, 200, 40}));
}

TEST(HostingWindow, rebuildsOncePerInvalidationAndStaysIdleOtherwise) {
    int builds = 0;
    HostingWindow window({WindowKind::titled, "Preferences", {300, 200}}, [&] {
        ++builds;
        return View(Color::white);
    });
    window.setFrame({100, 100, 400, 300});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    pumpFor(100);
    const int paints = window.paintCount();
    const int built = builds;
    pumpFor(300);
    EXPECT_EQ(window.paintCount(), paints) << "an idle window paints nothing";
    EXPECT_EQ(builds, built);

    window.invalidate();
    window.invalidate();
    ASSERT_TRUE(pumpUntil([&] { return builds > built; }));
    pumpFor(100);
    EXPECT_EQ(builds, built + 1);
    EXPECT_EQ(window.paintCount(), paints) << "a tree built again that draws the same paints nothing";
    EXPECT_EQ(window.qtWindow()->minimumSize(), QSize(300, 200));
    EXPECT_EQ(window.qtWindow()->title(), QStringLiteral("Preferences"));
}

TEST(HostingWindow, anObservedModelChangedOnAWorkerRebuildsOnceOnTheMainThread) {
    ChangeSignal model;
    std::atomic<int> value = 0;
    std::atomic<int> builds = 0;
    HostingWindow window({WindowKind::titled, "Model"}, [&] {
        ++builds;
        return Text(std::to_string(value.load()));
    });
    window.observe(model);
    window.setFrame({0, 0, 200, 80});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    pumpFor(50);
    const int built = builds;
    std::thread worker([&] {
        for (int i = 1; i <= 200; ++i) {
            value = i;
            model.notify();
        }
    });
    worker.join();
    ASSERT_TRUE(pumpUntil([&] { return window.currentLayout() && window.currentLayout()->findText("200"); }));
    pumpFor(50);
    EXPECT_EQ(builds, built + 1);
}

TEST(HostingWindow, theFrameClockRunsOnlyWhileTheViewsAnimate) {
    bool wide = false;
    HostingWindow window({WindowKind::titled, "Animated"}, [&] {
        return Rectangle().fill().frame(Width{wide ? 180.0 : 20.0}, Height{20}).testId("bar");
    });
    window.setFrame({0, 0, 200, 40});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    pumpFor(50);
    EXPECT_FALSE(window.isAnimationClockRunning()) << "an idle tree asks for no frames";

    withAnimation(Animation::linear(0.2), [&] {
        wide = true;
        window.invalidate();
    });
    bool sawBetween = false;
    const auto watch = [&] {
        const double width = window.currentLayout()->find(TestId{"bar"}).frame().width;
        sawBetween = sawBetween || (width > 20 && width < 180);
    };
    ASSERT_TRUE(pumpUntil([&] { return window.isAnimationClockRunning(); }));
    ASSERT_TRUE(pumpUntil([&] {
        watch();
        return !window.isAnimationClockRunning();
    }));
    EXPECT_TRUE(sawBetween);
    EXPECT_EQ(window.currentLayout()->find(TestId{"bar"}).frame().width, 180);
    const int paints = window.paintCount();
    pumpFor(100);
    EXPECT_EQ(window.paintCount(), paints);
}

TEST(HostingWindow, aSpinnerTurnsOnlyWhileItsWindowIsShown) {
    HostingWindow window({WindowKind::titled, "Loading"}, [] { return ProgressView(std::nullopt); });
    window.setFrame({0, 0, 100, 100});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 3; })) << "the spinner asks for frames";
    EXPECT_TRUE(window.isAnimationClockRunning());
    window.hide();
    ASSERT_TRUE(pumpUntil([&] { return !window.isAnimationClockRunning(); }));
    const int paints = window.paintCount();
    pumpFor(100);
    EXPECT_EQ(window.paintCount(), paints);
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > paints + 3; }));
}

TEST(HostingWindow, animationClockRunsOnlyUntilItsTickDeclines) {
    HostingWindow window({WindowKind::overlayPanel}, [] { return View(Color::black); });
    window.setFrame({0, 0, 100, 40});
    window.show();
    int ticks = 0;
    double lastSeconds = 0;
    window.runAnimationClock([&](double seconds) {
        ++ticks;
        lastSeconds = seconds;
        return seconds < 0.1;
    });
    ASSERT_TRUE(pumpUntil([&] { return !window.isAnimationClockRunning(); }));
    EXPECT_GE(lastSeconds, 0.1);
    const int ticked = ticks;
    pumpFor(100);
    EXPECT_EQ(ticks, ticked);
}

TEST(HostingWindow, routesClicksAndShortcutsToTheTreeAndOtherKeysToItsHandlers) {
    int taps = 0;
    int escapes = 0;
    int saves = 0;
    HostingWindow window({WindowKind::overlayPanel}, [&] {
        return HStack(Spacing{0}, {Button(View(Color::white).frame(Width{50}, Height{40}), [&] { ++taps; }),
                                   View(Color::black).frame(Width{50}, Height{40})})
            .keyboardShortcut({"s", true}, [&] { ++saves; });
    });
    window.onEscapePressed = [&] { ++escapes; };
    window.setFrame({0, 0, 100, 40});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    click(*window.qtWindow(), {20, 20});
    click(*window.qtWindow(), {80, 20});
    EXPECT_EQ(taps, 1);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window.qtWindow(), &escape);
    EXPECT_EQ(escapes, 1);

    std::vector<KeyPress> keys;
    window.onKeyPressed = [&](const KeyPress& press) {
        keys.push_back(press);
        return true;
    };
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(window.qtWindow(), &letter);
    QKeyEvent saved(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QStringLiteral("s"));
    QCoreApplication::sendEvent(window.qtWindow(), &saved);
    ASSERT_EQ(keys.size(), 1u) << "the shortcut took Control-S";
    EXPECT_EQ(keys[0].key, "a");
    EXPECT_FALSE(keys[0].control);
    EXPECT_EQ(saves, 1);
}

TEST(HostingWindow, aPointerGlidingOverTheSameViewsBuildsNothingAndAnotherViewBuildsOnce) {
    int builds = 0;
    std::vector<std::string> hovers;
    const auto tile = [&](Color color, std::string name) {
        return View(color).frame(Width{50}, Height{40}).onHover([&hovers, name](bool inside) {
            hovers.push_back((inside ? "enter " : "leave ") + name);
        });
    };
    HostingWindow window({WindowKind::overlayPanel}, [&] {
        ++builds;
        return HStack(Spacing{0}, {tile(Color::white, "left"), tile(Color::black, "right")});
    });
    window.setFrame({0, 0, 100, 40});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    movePointer(*window.qtWindow(), {10, 20});
    pumpFor(100);
    const int built = builds;
    const int paints = window.paintCount();
    for (int step = 0; step < 14; ++step) {
        movePointer(*window.qtWindow(), {10.0 + 3 * (step % 8), 20.0 + step % 8});
        pumpFor(10);
    }
    pumpFor(100);
    EXPECT_EQ(builds, built) << "moves over the same views change nothing they show";
    EXPECT_EQ(window.paintCount(), paints);

    movePointer(*window.qtWindow(), {70, 20});
    ASSERT_TRUE(pumpUntil([&] { return builds > built; }));
    pumpFor(100);
    EXPECT_EQ(builds, built + 1);
    EXPECT_EQ(hovers, (std::vector<std::string>{"enter left", "leave left", "enter right"}));
}

TEST(HostingWindow, takesFileDragsAndHandsOverTheDroppedPaths) {
    testing_support::TemporaryDirectory folder;
    const auto file = folder / "report.pdf";
    std::ofstream(file.string()) << "x";
    HostingWindow panel({WindowKind::overlayPanel}, [] { return View(Color::black); });
    std::vector<std::string> events;
    std::vector<std::filesystem::path> dropped;
    panel.onDragEntered = [&](const auto& files) { events.push_back("entered " + std::to_string(files.size())); };
    panel.onDragMoved = [&](Point) { events.push_back("moved"); };
    panel.onDragExited = [&] { events.push_back("exited"); };
    panel.onFilesDropped = [&](const auto& files) { dropped = files; };

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string())), QUrl("https://example.com/x"),
                   QUrl::fromLocalFile(QString::fromStdString((folder / "gone").string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.qtWindow(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(12, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.qtWindow(), &move);
    QDropEvent drop(QPointF(12, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.qtWindow(), &drop);
    EXPECT_EQ(dropped, std::vector<std::filesystem::path>{file});

    QMimeData text;
    text.setText("just words");
    QDragEnterEvent words(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.qtWindow(), &words);
    EXPECT_FALSE(words.isAccepted()) << "a drag without files is not taken";
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(panel.qtWindow(), &leave);
    QDragEnterEvent again(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.qtWindow(), &again);
    QCoreApplication::sendEvent(panel.qtWindow(), &leave);
    EXPECT_EQ(events, (std::vector<std::string>{"entered 1", "moved", "entered 1", "exited"}))
        << "only a drag that was taken is reported leaving";
}

// Another program's drag names files as percent-encoded bytes; a name that is not UTF-8 arrives
// exactly, not as U+FFFD that names no file.
TEST(HostingWindow, aDroppedNameThatIsNotUtf8KeepsItsBytes) {
    testing_support::TemporaryDirectory folder;
    const auto odd = folder / "caf\xE9-\xFF.txt";
    const auto accented = folder / "caf\xC3\xA9.txt";
    std::ofstream(odd.string()) << "x";
    std::ofstream(accented.string()) << "x";
    HostingWindow panel({WindowKind::overlayPanel}, [] { return View(Color::black); });
    std::vector<std::filesystem::path> dropped;
    panel.onFilesDropped = [&](const auto& files) { dropped = files; };

    QMimeData files;
    files.setData("text/uri-list",
                  QByteArray::fromStdString("file://" + folder.path().string() + "/caf%E9-%FF.txt\r\nfile://" +
                                            folder.path().string() + "/caf%C3%A9.txt\r\n"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.qtWindow(), &enter);
    QDropEvent drop(QPointF(12, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.qtWindow(), &drop);
    EXPECT_EQ(dropped, (std::vector<std::filesystem::path>{odd, accented}));
}

} // namespace
} // namespace platform::ui
