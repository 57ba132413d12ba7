#include "Platform/UI/Qt/QtClipboard.hpp"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

std::vector<std::uint8_t> encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {bytes.begin(), bytes.end()};
}

QImage twoByOne() {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, 0xFFFF0000);
    image.setPixel(1, 0, 0xFF0000FF);
    return image;
}

QImage decodedPng(const std::vector<std::uint8_t>& png) {
    return QImage::fromData(QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())), "PNG");
}

void offer(const char* type, const std::vector<std::uint8_t>& bytes) {
    auto* data = new QMimeData;
    data->setData(type, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

TEST(QtClipboard, offersFileUrlsAsUriListAndReadsThemBack) {
    platform::QtClipboard clipboard;
    ASSERT_TRUE(clipboard.setFileUrls({"file:///tmp/a%20b.txt", "file:///tmp/dir/"}));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("text/uri-list"));
    EXPECT_EQ(data->data("x-special/gnome-copied-files").toStdString(),
              "copy\nfile:///tmp/a%20b.txt\nfile:///tmp/dir/");
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls().at(0).toLocalFile().toStdString(), "/tmp/a b.txt");
    EXPECT_EQ(clipboard.fileUrls(), (std::vector<std::string>{"file:///tmp/a%20b.txt", "file:///tmp/dir/"}));
    EXPECT_EQ(clipboard.text(), std::nullopt);
}

TEST(QtClipboard, textReplacesWhateverWasThere) {
    platform::QtClipboard clipboard;
    ASSERT_TRUE(clipboard.setFileUrls({"file:///tmp/a.txt"}));
    ASSERT_TRUE(clipboard.setText("orvonotch://tab?name=shelf"));
    EXPECT_EQ(clipboard.text(), "orvonotch://tab?name=shelf");
    EXPECT_TRUE(clipboard.fileUrls().empty());
    EXPECT_EQ(clipboard.imagePng(), std::nullopt) << "text alone is no image";
}

TEST(QtClipboard, readsTheImageAsPngWhicheverWayItWasOffered) {
    platform::QtClipboard clipboard;
    const auto png = encoded(twoByOne(), "PNG");

    ASSERT_TRUE(clipboard.setImagePng(png));
    EXPECT_EQ(clipboard.imagePng(), png) << "PNG data comes back unchanged";

    offer("image/tiff", encoded(twoByOne(), "TIFF"));
    auto fromTiff = clipboard.imagePng();
    ASSERT_TRUE(fromTiff.has_value());
    EXPECT_EQ(decodedPng(*fromTiff).pixel(1, 0), 0xFF0000FFu);

    auto* data = new QMimeData;
    data->setData("image/png", QByteArray());
    data->setImageData(twoByOne());
    QGuiApplication::clipboard()->setMimeData(data);
    auto fromImage = clipboard.imagePng();
    ASSERT_TRUE(fromImage.has_value()) << "an empty PNG entry falls through to the image";
    EXPECT_EQ(decodedPng(*fromImage).pixel(0, 0), 0xFFFF0000u);

    EXPECT_FALSE(clipboard.setImagePng({1, 2, 3})) << "not a PNG";
}
