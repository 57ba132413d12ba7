#include "Platform/UI/Qt/QtFileOpenPanel.hpp"

#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Qt/QtCanvas.hpp"
#include "Platform/UI/Qt/QtFileUrls.hpp"
#include "Platform/UI/Qt/QtMenuBuilder.hpp"

#include <QColor>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPalette>
#include <QStringList>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace platform::ui {

namespace {

QString nameFilter(const std::vector<std::string>& extensions) {
    QStringList patterns;
    for (const std::string& extension : extensions) {
        const QString lower = QString::fromStdString(extension).toLower();
        patterns << QStringLiteral("*.") + lower << QStringLiteral("*.") + lower.toUpper();
    }
    return QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
}

// The app's dark look for Qt's own dialog, from the colours of its menus, opaque as a dialog is.
QPalette dialogPalette(const MenuAppearance& translucent) {
    const MenuAppearance look = opaqueMenuAppearance(translucent);
    QPalette palette;
    const QColor window = qtColor(look.background);
    const QColor field = window.darker(130);
    const QColor button = window.lighter(135);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = qtColor(group == QPalette::Disabled ? look.disabledText : look.text);
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, field);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, qtColor(look.highlightedText));
        palette.setColor(group, QPalette::Highlight, qtColor(look.highlight));
        palette.setColor(group, QPalette::HighlightedText, qtColor(look.highlightedText));
        palette.setColor(group, QPalette::ToolTipBase, window);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::PlaceholderText, qtColor(look.disabledText));
        palette.setColor(group, QPalette::Light, button.lighter(120));
        palette.setColor(group, QPalette::Midlight, button);
        palette.setColor(group, QPalette::Mid, window.lighter(115));
        palette.setColor(group, QPalette::Dark, field);
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    return palette;
}

// Qt's own dialog chooses files or folders, not both: this one takes a selected folder as a
// choice when Open is pressed (a double click still opens it).
class FilesAndFoldersDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        const bool allExist = !chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), [](const QString& path) {
            return QFileInfo::exists(path);
        });
        if (allExist) {
            QDialog::accept();
        } else {
            QFileDialog::accept();
        }
    }
};

} // namespace

std::filesystem::path QtFileOpenPanel::startFolder() const {
    std::error_code error;
    if (!m_lastFolder->empty() && std::filesystem::is_directory(*m_lastFolder, error)) {
        return *m_lastFolder;
    }
    return AppPaths::homeDirectory();
}

void QtFileOpenPanel::open(FileOpenRequest request, Completion completion) {
    QWidget* parent = m_parent ? m_parent->qtWidget() : nullptr;
    const QString title = QString::fromStdString(request.title);
    const bool filesAndFolders = request.canChooseFiles && request.canChooseDirectories;
    QFileDialog* dialog = filesAndFolders ? new FilesAndFoldersDialog(parent, title) : new QFileDialog(parent, title);
    if (filesAndFolders) {
        // Only Qt's own dialog calls the accept() above.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (const auto& look = menuAppearance()) {
        dialog->setPalette(dialogPalette(*look));
    }
    dialog->setWindowModality(m_parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setDirectory(QString::fromStdString(startFolder().string()));
    if (request.canChooseDirectories && !request.canChooseFiles) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!request.allowedExtensions.empty() && request.canChooseFiles) {
        dialog->setNameFilter(nameFilter(request.allowedExtensions));
    }
    if (!request.prompt.empty()) {
        dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(request.prompt));
    }
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, last = m_lastFolder, request = std::move(request), completion = std::move(completion)](int result) {
            std::vector<std::filesystem::path> chosen;
            if (result == QDialog::Accepted) {
                *last = dialog->directory().absolutePath().toStdString();
                for (const QUrl& url : dialog->selectedUrls()) {
                    if (auto file = localPath(url)) {
                        chosen.push_back(std::move(*file));
                    }
                }
            }
            if (completion) {
                completion(allowedChoices(request, chosen));
            }
        });
    dialog->open();
    // Qt's own dialog lists the files' details in columns: the last, the date, shows whole, and
    // the name takes what is left, so the date also stays within the list's width.
    if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        details->header()->setStretchLastSection(false);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        details->header()->setSectionResizeMode(details->header()->count() - 1, QHeaderView::ResizeToContents);
    }
}

} // namespace platform::ui
