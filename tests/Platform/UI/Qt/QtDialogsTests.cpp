#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Qt/QtAlertPresenter.hpp"
#include "Platform/UI/Qt/QtFileOpenPanel.hpp"
#include "Platform/UI/Qt/QtMenuBuilder.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/DarkMenuAppearance.hpp"
#include "support/QtEventPump.hpp"
#include "support/TemporaryDirectory.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using test::pumpUntil;

// The window dialogs are modal to.
struct ParentWindow {
    HostingWindow window{{WindowKind::titled, "Shelf"}, [] { return View(Color::black); }};

    ParentWindow() {
        window.setFrame({100, 100, 300, 200});
        window.show();
        pumpUntil([this] { return window.paintCount() > 0; });
    }
};

QMessageBox* openMessageBox() {
    QMessageBox* box = nullptr;
    pumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible()) {
                box = found;
            }
        }
        return box != nullptr;
    });
    return box;
}

TEST(QtAlert, showsTheCallersButtonsAndRunsTheChosenOneAfterClosing) {
    ParentWindow host;
    QtAlertPresenter alerts(&host.window);
    std::vector<std::string> chosen;
    const auto present = [&] {
        alerts.present({"Clear the shelf?",
                        "Staged files stay on disk.",
                        {{"Clear", AlertButtonRole::destructive, [&] { chosen.push_back("clear"); }},
                         {"Keep", AlertButtonRole::normal, [&] { chosen.push_back("keep"); }},
                         {"Cancel", AlertButtonRole::cancel, [&] { chosen.push_back("cancel"); }}}});
    };
    present();
    EXPECT_TRUE(chosen.empty()) << "present() does not wait for an answer";
    QMessageBox* box = openMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Clear the shelf?"));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    std::map<std::string, QMessageBox::ButtonRole> roles;
    QAbstractButton* clear = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        roles[button->text().toStdString()] = box->buttonRole(button);
        clear = button->text() == QStringLiteral("Clear") ? button : clear;
    }
    EXPECT_EQ(roles, (std::map<std::string, QMessageBox::ButtonRole>{{"Clear", QMessageBox::DestructiveRole},
                                                                     {"Keep", QMessageBox::AcceptRole},
                                                                     {"Cancel", QMessageBox::RejectRole}}));
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Keep"));
    EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Cancel"));
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen, std::vector<std::string>{"clear"});

    present();
    box = openMessageBox();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return chosen.size() == 2; }));
    EXPECT_EQ(chosen.back(), "cancel");
}

QFileDialog* openFileDialog() {
    QFileDialog* dialog = nullptr;
    pumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible()) {
                dialog = found;
            }
        }
        return dialog != nullptr;
    });
    return dialog;
}

TEST(QtFileOpen, handsOverTheChosenFilesAsPathsAndNothingOnCancel) {
    testing_support::TemporaryDirectory folder;
    for (const char* name : {"shot.png", "notes.txt"}) {
        std::ofstream((folder / name).string()) << "x";
    }
    ParentWindow host;
    QtFileOpenPanel panel(&host.window);
    std::vector<std::vector<std::filesystem::path>> results;
    const auto open = [&] {
        panel.open({.allowsMultipleSelection = true, .allowedExtensions = {"png"}, .prompt = "Add to Shelf"},
                   [&](std::vector<std::filesystem::path> chosen) { results.push_back(std::move(chosen)); });
    };

    open();
    EXPECT_TRUE(results.empty()) << "open() returns at once";
    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Add to Shelf"));
    EXPECT_EQ(std::filesystem::path(dialog->directory().absolutePath().toStdString()),
              platform::AppPaths::homeDirectory())
        << "the first panel opens in the home folder";
    dialog->setDirectory(QString::fromStdString(folder.path().string()));
    dialog->selectFile(QStringLiteral("shot.png"));
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(results[0], std::vector<std::filesystem::path>{folder / "shot.png"});

    open();
    dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::filesystem::path(dialog->directory().absolutePath().toStdString()), folder.path())
        << "then in the folder of the last choice";
    dialog->reject();
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1].empty());

    std::filesystem::create_directory(folder / "album");
    panel.open({.canChooseDirectories = true, .allowsMultipleSelection = true},
               [&](std::vector<std::filesystem::path> chosen) { results.push_back(std::move(chosen)); });
    dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString(folder.path().string()));
    dialog->selectFile(QStringLiteral("album"));
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 3; })) << "Open chooses the selected folder";
    EXPECT_EQ(results[2], std::vector<std::filesystem::path>{folder / "album"});
}

TEST(QtFileOpen, takesTheAppsDarkLookAndShowsTheDatesWhole) {
    testing_support::TemporaryDirectory folder;
    std::ofstream((folder / "report.pdf").string()) << "x";
    setMenuAppearance(testing_support::darkMenuAppearance());
    ParentWindow host;
    QtFileOpenPanel panel(&host.window);
    panel.open({}, [](std::vector<std::filesystem::path>) {});
    setMenuAppearance(std::nullopt);
    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString(folder.path().string()));
    auto* details = dialog->findChild<QTreeView*>();
    ASSERT_NE(details, nullptr) << "Qt's own dialog";
    ASSERT_TRUE(pumpUntil([&] { return details->model()->rowCount(details->rootIndex()) > 0; }));
    test::pumpFor(100);

    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        EXPECT_LT(dialog->palette().color(role).lightness(), 70) << role;
    }
    EXPECT_GT(dialog->palette().color(QPalette::Text).lightness(), 200);
    const QImage picture = dialog->grab().toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            dark += QColor(picture.pixel(x, y)).lightness() < 70 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, (picture.width() / 4) * (picture.height() / 4) * 3 / 4) << "a dark dialog";
    const int date = details->header()->count() - 1;
    const QString shown = details->model()->index(0, date, details->rootIndex()).data().toString();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_GT(details->columnWidth(date), details->fontMetrics().horizontalAdvance(shown))
        << "the date " << shown.toStdString() << " is not cut";
    EXPECT_LE(details->header()->sectionViewportPosition(date) + details->columnWidth(date),
              details->viewport()->width())
        << "the date ends within the list, without scrolling";
    dialog->reject();
}

} // namespace
} // namespace platform::ui
