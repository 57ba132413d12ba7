#include "Platform/UI/Qt/QtMenuBuilder.hpp"

#include "support/DarkMenuAppearance.hpp"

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

TEST(QtMenuBuilder, menusAndTheirSubmenusTakeTheAppsLookOnceOneIsSet) {
    Menu model;
    model.items.push_back(MenuItem::submenu("Open Tab", {MenuItem::command("Media", [] {})}));
    {
        QMenu plain;
        fillQMenu(plain, model);
        EXPECT_TRUE(plain.styleSheet().isEmpty()) << "the desktop's theme until the app chooses a look";
    }
    setMenuAppearance(testing_support::darkMenuAppearance());
    QMenu menu;
    fillQMenu(menu, model);
    setMenuAppearance(std::nullopt);
    const QMenu* submenu = menu.actions().value(0)->menu();
    ASSERT_NE(submenu, nullptr);
    for (const QMenu* shown : {static_cast<const QMenu*>(&menu), submenu}) {
        EXPECT_TRUE(shown->testAttribute(Qt::WA_TranslucentBackground)) << "rounded corners show what lies behind";
        EXPECT_TRUE(shown->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(shown->styleSheet().contains("background-color: rgba(12, 31, 43, 247)"))
            << shown->styleSheet().toStdString();
        EXPECT_TRUE(shown->styleSheet().contains("border-radius: 10px"));
    }
}

} // namespace
} // namespace platform::ui
