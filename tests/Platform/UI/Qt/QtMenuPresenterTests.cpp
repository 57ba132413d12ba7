#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/QtEventPump.hpp"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace platform::ui {
namespace {

using test::click;
using test::pumpUntil;

TEST(HostedMenus, aMenuPickerOpensARealMenuUnderItselfAndTheChoiceRebuildsTheWindow) {
    int hours = 24;
    std::vector<int> chosen;
    HostingWindow window({WindowKind::titled, "Settings"}, [&] {
        return Picker<int>("", {{0, "Never"}, {24, "1 day"}, {168, "1 week"}}, hours,
                           [&](int value) {
                               chosen.push_back(value);
                               hours = value;
                           })
            .frame(Width{130})
            .frame(Frame::fill(Alignment::topLeading));
    });
    window.setFrame({200, 200, 240, 80});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    const Rect control = window.layoutNow().find(TestId{"menuPicker"}).frame();
    click(*window.qtWindow(), QPointF(control.center().x, control.center().y));

    ASSERT_TRUE(pumpUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[1]->text(), "1 day");
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_FALSE(actions[2]->isChecked());
    const QPoint below = window.qtWindow()->mapToGlobal(QPoint(0, static_cast<int>(control.maxY())));
    EXPECT_NEAR(menu->pos().x(), below.x(), 2);
    EXPECT_NEAR(menu->pos().y(), below.y(), 2);

    const int paintsBefore = window.paintCount();
    menu->hide();
    actions[2]->trigger();
    EXPECT_EQ(chosen, std::vector<int>{168});
    ASSERT_TRUE(pumpUntil([&] { return menu.isNull() && window.paintCount() > paintsBefore; }));
    EXPECT_EQ(window.layoutNow().find(TestId{"menuPicker"}).text(), "1 week");
}

} // namespace
} // namespace platform::ui
