#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Qt/QtApplicationCommands.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

void pressKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window, &event);
}

TEST(QtApplicationCommands, ShortcutsReachTheHandlerBeforeTheWindow) {
    QtApplicationCommands commands;
    std::vector<std::string> handled;
    commands.setShortcutHandler([&](const KeyPress& press) {
        handled.push_back((press.control ? "ctrl+" : "") + press.key);
        return press.control;
    });
    HostingWindow window({.kind = WindowKind::titled}, [] { return View(); });
    std::vector<std::string> windowKeys;
    window.onKeyPressed = [&](const KeyPress& press) {
        windowKeys.push_back(press.key);
        return true;
    };

    pressKey(window.qtWindow(), Qt::Key_Q, Qt::ControlModifier);
    pressKey(window.qtWindow(), Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(handled, (std::vector<std::string>{"ctrl+q", "a"}));
    EXPECT_EQ(windowKeys, std::vector<std::string>{"a"}) << "a used shortcut does not reach the window";
}

TEST(QtApplicationCommands, HideAndShowAllTakeTheAppsWindowsAway) {
    QtApplicationCommands commands;
    HostingWindow shown({.kind = WindowKind::titled}, [] { return View(); });
    HostingWindow neverShown({.kind = WindowKind::titled}, [] { return View(); });
    shown.show();
    commands.perform(StandardCommand::hideApplication);
    EXPECT_FALSE(shown.isVisible());
    commands.perform(StandardCommand::unhideAllApplications);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(neverShown.isVisible());
    EXPECT_FALSE(commands.isTextInputFocused());
}

} // namespace
} // namespace platform::ui
