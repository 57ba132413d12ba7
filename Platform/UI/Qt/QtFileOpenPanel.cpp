#include "Platform/UI/Qt/QtFileOpenPanel.hpp"

#include "Platform/UI/Qt/HostingWindow.hpp"

#include <QFileDialog>
#include <QStringList>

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

} // namespace

void QtFileOpenPanel::open(FileOpenRequest request, Completion completion) {
    auto* dialog = new QFileDialog(m_parent ? m_parent->qtWidget() : nullptr, QString::fromStdString(request.title));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(m_parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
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
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, request = std::move(request), completion = std::move(completion)](int result) {
                         std::vector<std::filesystem::path> chosen;
                         if (result == QDialog::Accepted) {
                             for (const QString& file : dialog->selectedFiles()) {
                                 chosen.emplace_back(file.toStdString());
                             }
                         }
                         if (completion) {
                             completion(allowedChoices(request, chosen));
                         }
                     });
    dialog->open();
}

} // namespace platform::ui
