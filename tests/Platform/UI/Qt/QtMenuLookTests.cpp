// Menus on a bare X display of the process's own, before and while a compositing manager runs.
#include "Platform/UI/Qt/QtMenuBuilder.hpp"

#include "Platform/UI/Qt/X11CompositorWatch.hpp"
#include "support/ChildProcess.hpp"
#include "support/DarkMenuAppearance.hpp"
#include "support/QtEventPump.hpp"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QRegion>

#include <gtest/gtest.h>

#include <unistd.h>

namespace platform::ui {
namespace {

using test::pumpFor;
using test::pumpUntil;

TEST(QtMenuBuilder, aMenuIsMadeTranslucentWithACompositorAndOpaqueAndCutToItsOutlineWithout) {
    Menu model;
    model.items.push_back(MenuItem::submenu("Open Tab", {MenuItem::command("Media", [] {})}));
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs the X display";
    }
    if (::access("/usr/bin/xcompmgr", X_OK) != 0) {
        GTEST_SKIP() << "xcompmgr is missing (scripts/install-deps.sh installs it)";
    }
    X11CompositorWatch& watch = X11CompositorWatch::shared();
    setMenuAppearance(testing_support::darkMenuAppearance());
    const auto check = [&](bool compositing) {
        SCOPED_TRACE(compositing ? "with a compositor" : "without one");
        ASSERT_TRUE(pumpUntil([&] { return watch.isCompositing() == compositing; }, 5000));
        QMenu menu;
        fillQMenu(menu, model);
        QMenu* submenu = menu.actions().value(0)->menu();
        ASSERT_NE(submenu, nullptr);
        for (QMenu* shown : {&menu, submenu}) {
            EXPECT_EQ(shown->testAttribute(Qt::WA_TranslucentBackground), compositing);
            EXPECT_TRUE(shown->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_TRUE(shown->styleSheet().contains("border-radius: 10px"));
            // Opaque without a compositor: the colour a compositor would show over black.
            EXPECT_TRUE(shown->styleSheet().contains(compositing ? "background-color: rgba(12, 31, 43, 247)"
                                                                 : "background-color: rgba(12, 30, 42, 255)"))
                << shown->styleSheet().toStdString();
        }
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(pumpUntil([&] { return menu.isVisible(); }));
        pumpFor(50);
        const QRegion shape = menu.mask();
        if (compositing) {
            EXPECT_TRUE(shape.isEmpty()) << "the compositor blends the corners";
        } else {
            // Cut to the rounded outline: the corners go, the edges stay.
            EXPECT_FALSE(shape.contains(QPoint(0, 0)));
            EXPECT_FALSE(shape.contains(QPoint(menu.width() - 1, menu.height() - 1)));
            EXPECT_TRUE(shape.contains(QPoint(menu.width() / 2, 0)));
            EXPECT_TRUE(shape.contains(QPoint(0, menu.height() / 2)));
        }
        menu.hide();
    };
    check(false);
    {
        testing_support::ChildProcess compositor({"/usr/bin/xcompmgr"}, {});
        check(true);
    }
    setMenuAppearance(std::nullopt);
}

} // namespace
} // namespace platform::ui
