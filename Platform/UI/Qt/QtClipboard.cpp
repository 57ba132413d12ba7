#include "Platform/UI/Qt/QtClipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace platform {

bool QtClipboard::setFileUrls(const std::vector<std::string>& urls) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    QList<QUrl> list;
    for (const auto& url : urls) {
        list.append(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    }
    auto* data = new QMimeData;
    data->setUrls(list);
    clipboard->setMimeData(data);
    return true;
}

} // namespace platform
