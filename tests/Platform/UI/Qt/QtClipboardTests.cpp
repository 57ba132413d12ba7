#include "Platform/UI/Qt/QtClipboard.hpp"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

TEST(QtClipboard, offersFileUrlsAsUriList) {
    platform::QtClipboard clipboard;
    ASSERT_TRUE(clipboard.setFileUrls({"file:///tmp/a%20b.txt", "file:///tmp/dir/"}));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("text/uri-list"));
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls().at(0).toLocalFile().toStdString(), "/tmp/a b.txt");
}
