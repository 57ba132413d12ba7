#include "Platform/UI/Qt/QtClipboard.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace platform {
namespace {

constexpr const char* pngType = "image/png";
constexpr const char* tiffType = "image/tiff";
// What the desktop's file managers paste files from: the verb, then one URL a line.
constexpr const char* copiedFilesType = "x-special/gnome-copied-files";

const QMimeData* currentData() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? clipboard->mimeData() : nullptr;
}

bool replaceContents(QMimeData* data) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        delete data;
        return false;
    }
    clipboard->setMimeData(data);
    return true;
}

std::optional<std::vector<std::uint8_t>> encodedAsPng(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty()) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

bool QtClipboard::setFileUrls(const std::vector<std::string>& urls) {
    QList<QUrl> list;
    QByteArray copiedFiles = "copy";
    for (const auto& url : urls) {
        list.append(QUrl(QString::fromStdString(url), QUrl::StrictMode));
        copiedFiles += "\n" + list.back().toEncoded();
    }
    auto* data = new QMimeData;
    data->setUrls(list);
    data->setData(copiedFilesType, copiedFiles);
    return replaceContents(data);
}

std::vector<std::string> QtClipboard::fileUrls() const {
    std::vector<std::string> urls;
    if (const QMimeData* data = currentData(); data != nullptr && data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                urls.push_back(url.toString(QUrl::FullyEncoded).toStdString());
            }
        }
    }
    return urls;
}

bool QtClipboard::setText(const std::string& text) {
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    return replaceContents(data);
}

std::optional<std::string> QtClipboard::text() const {
    const QMimeData* data = currentData();
    // Qt's hasText() also answers for URLs; only real text counts here.
    if (data == nullptr || !data->hasFormat(QStringLiteral("text/plain"))) {
        return std::nullopt;
    }
    return data->text().toStdString();
}

bool QtClipboard::setImagePng(const std::vector<std::uint8_t>& png) {
    const QByteArray bytes(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
    QImage image;
    if (!image.loadFromData(bytes, "PNG")) {
        return false;
    }
    auto* data = new QMimeData;
    data->setData(pngType, bytes);
    data->setImageData(image);
    return replaceContents(data);
}

std::optional<std::vector<std::uint8_t>> QtClipboard::imagePng() const {
    const QMimeData* data = currentData();
    if (data == nullptr) {
        return std::nullopt;
    }
    if (const QByteArray png = data->data(pngType); !png.isEmpty()) {
        return std::vector<std::uint8_t>(png.begin(), png.end());
    }
    if (const QByteArray tiff = data->data(tiffType); !tiff.isEmpty()) {
        if (auto converted = encodedAsPng(QImage::fromData(tiff, "TIFF"))) {
            return converted;
        }
    }
    if (data->hasImage()) {
        return encodedAsPng(qvariant_cast<QImage>(data->imageData()));
    }
    return std::nullopt;
}

} // namespace platform
