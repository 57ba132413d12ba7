#include "DovuNotchApp/App/QtAppWindowHitTest.hpp"

#include "support/GuiApplication.hpp"

#include <QWindow>

#include <gtest/gtest.h>

TEST(QtAppWindowHitTest, onlyAShownWindowOfTheProgramHoldsAPoint) {
    platform::test::ensureGuiApplication();
    QWindow dialog;
    dialog.setGeometry(400, 300, 200, 100);
    EXPECT_FALSE(notch::visibleAppWindowContains({450, 350})) << "a hidden window holds nothing";

    dialog.show();
    EXPECT_TRUE(notch::visibleAppWindowContains({450, 350}));
    EXPECT_TRUE(notch::visibleAppWindowContains({dialog.frameGeometry().left() + 0.5, 350}));
    EXPECT_FALSE(notch::visibleAppWindowContains({100, 100})) << "the desktop beside it";

    dialog.hide();
    EXPECT_FALSE(notch::visibleAppWindowContains({450, 350}));
}
