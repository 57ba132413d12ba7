#include "Platform/UI/Qt/QtMenuBuilder.hpp"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

TEST(QtMenuBuilder, anAmpersandInATitleIsShownAsTextNotTakenAsAMnemonic) {
    Menu model;
    model.items.push_back(MenuItem::command("Studio & Preferences", [] {}));
    model.items.push_back(MenuItem::submenu("Tabs & Views", {MenuItem::command("A&B", [] {})}));
    QMenu menu;
    fillQMenu(menu, model);

    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 2);
    const QAction* command = actions[0];
    const QAction* submenu = actions[1];
    ASSERT_NE(submenu->menu(), nullptr);
    const QAction* inner = submenu->menu()->actions().value(0);
    ASSERT_NE(inner, nullptr);
    for (const QAction* action : {command, submenu, inner}) {
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty());
    }
    EXPECT_EQ(command->iconText().toStdString(), "Studio & Preferences");
    EXPECT_EQ(inner->iconText().toStdString(), "A&B");
}

} // namespace
} // namespace platform::ui
