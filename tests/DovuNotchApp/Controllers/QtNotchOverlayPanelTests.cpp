#include "DovuNotchApp/Controllers/QtNotchOverlayPanel.hpp"

#include "DovuNotchApp/Controllers/NotchOverlayPanelController.hpp"
#include "DovuNotchApp/Controllers/OverlayFakes.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeScheduler.hpp"
#include "support/GuiApplication.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMoveEvent>
#include <QUrl>
#include <QWindow>

#include <fstream>

TEST(QtNotchOverlayPanel, aFileDroppedOnThePanelIsStagedOnTheShelf) {
    platform::test::ensureGuiApplication();
    testing_support::TemporaryDirectory folder;
    const auto file = folder / "report.pdf";
    std::ofstream(file) << "pdf";

    fakes::FakeScheduler scheduler;
    overlay_fakes::FakePointer pointer;
    overlay_fakes::FakeOverlayModel model(scheduler, overlay_fakes::plainScreen());
    notch::QtNotchOverlayPanel* panel = nullptr;
    notch::NotchOverlayPanelController controller({model,
                                                   pointer,
                                                   scheduler,
                                                   [&](const platform::Rect& frame) {
                                                       auto made =
                                                           std::make_unique<notch::QtNotchOverlayPanel>(frame, [] {
                                                               return platform::ui::View(platform::ui::Color::black);
                                                           });
                                                       panel = made.get();
                                                       return made;
                                                   },
                                                   {}});
    model.onStateOrGeometryChanged = [&] { controller.applyCurrentState(false); };
    controller.showPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->frame(), model.geometry().collapsedRect);
    EXPECT_EQ(panel->window().qtWindow()->title().toStdString(), "DovuNotch");

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel->window().qtWindow(), &enter);
    EXPECT_EQ(model.visualState(), notch::NotchVisualState::dragTarget);
    EXPECT_EQ(panel->frame(), model.geometry().dragTargetRect);

    QDropEvent drop(QPointF(12, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel->window().qtWindow(), &drop);
    EXPECT_EQ(model.shelfFiles, std::vector<std::filesystem::path>{file});
    EXPECT_EQ(model.selectedTab, notch::NotchTab::shelf);
    EXPECT_EQ(model.visualState(), notch::NotchVisualState::expanded);
    EXPECT_EQ(panel->frame(), model.geometry().expandedRect);
}

TEST(QtNotchOverlayPanel, aPlacementReportedBeforeThePanelShowsIsTakenOnlyOnceItShows) {
    platform::test::ensureGuiApplication();
    const platform::Rect frame{866, 6, 188, 28};
    notch::QtNotchOverlayPanel panel(frame, [] { return platform::ui::View(platform::ui::Color::black); });
    int reports = 0;
    panel.onPlaced = [&] { ++reports; };

    // What a window manager's first notice can look like while it still places the window.
    QMoveEvent early(QPoint(0, 0), QPoint(866, 6));
    QCoreApplication::sendEvent(panel.window().qtWindow(), &early);
    EXPECT_EQ(reports, 0);

    panel.orderFront();
    for (int turn = 0; turn < 100 && reports == 0; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_GE(reports, 1);
    EXPECT_EQ(panel.placedFrame(), panel.frame());
}
