#include "Platform/UI/Qt/QtAlertPresenter.hpp"

#include "Platform/UI/Qt/HostingWindow.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <map>

namespace platform::ui {

namespace {

QMessageBox::ButtonRole qtRole(AlertButtonRole role) {
    switch (role) {
    case AlertButtonRole::normal:
        return QMessageBox::AcceptRole;
    case AlertButtonRole::cancel:
        return QMessageBox::RejectRole;
    case AlertButtonRole::destructive:
        return QMessageBox::DestructiveRole;
    }
    return QMessageBox::AcceptRole;
}

} // namespace

void QtAlertPresenter::present(Alert alert) {
    auto* box = new QMessageBox(m_parent ? m_parent->qtWidget() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(m_parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->setText(QString::fromStdString(alert.title));
    box->setInformativeText(QString::fromStdString(alert.message));
    if (alert.buttons.empty()) {
        alert.buttons.push_back({"OK"});
    }
    auto actions = std::make_shared<std::map<QAbstractButton*, std::function<void()>>>();
    QPushButton* defaultButton = nullptr;
    QPushButton* escapeButton = nullptr;
    for (AlertButton& button : alert.buttons) {
        QPushButton* added = box->addButton(QString::fromStdString(button.title), qtRole(button.role));
        (*actions)[added] = std::move(button.action);
        if (button.role == AlertButtonRole::normal && defaultButton == nullptr) {
            defaultButton = added;
        }
        if (button.role == AlertButtonRole::cancel && escapeButton == nullptr) {
            escapeButton = added;
        }
    }
    if (defaultButton != nullptr) {
        box->setDefaultButton(defaultButton);
    }
    if (escapeButton != nullptr) {
        box->setEscapeButton(escapeButton);
    }
    QObject::connect(box, &QDialog::finished, box, [box, actions] {
        const auto found = actions->find(box->clickedButton());
        if (found == actions->end() || !found->second) {
            return;
        }
        // After the box is gone, so an action may present the next alert.
        QTimer::singleShot(0, [action = found->second] { action(); });
    });
    box->open();
}

} // namespace platform::ui
