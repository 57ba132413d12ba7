#include "Platform/Core/Files/FileUrl.hpp"

#include <gtest/gtest.h>

using platform::FileUrl;

TEST(FileUrl, percentEncodesThePath) {
    EXPECT_EQ(FileUrl::fromPath("/tmp/notes.txt"), "file:///tmp/notes.txt");
    EXPECT_EQ(FileUrl::fromPath("/tmp/a b/100%.txt"), "file:///tmp/a%20b/100%25.txt");
    EXPECT_EQ(FileUrl::fromPath("/tmp/q?#x"), "file:///tmp/q%3F%23x");
    EXPECT_EQ(FileUrl::fromPath("/tmp/\xC3\xBC.txt"), "file:///tmp/%C3%BC.txt");
}

TEST(FileUrl, readsBackThePath) {
    for (const char* path : {"/tmp/notes.txt", "/tmp/a b/100%.txt", "/tmp/q?#x", "/tmp/\xC3\xBC.txt", "/tmp/dir/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FileUrl::toPath(FileUrl::fromPath(path)), std::filesystem::path(path));
    }
    EXPECT_EQ(FileUrl::toPath("file://localhost/tmp/x"), std::filesystem::path("/tmp/x"));
    EXPECT_EQ(FileUrl::toPath("FILE:///tmp/x"), std::filesystem::path("/tmp/x"));
}

TEST(FileUrl, rejectsWhatIsNoLocalFileUrl) {
    for (const char* url : {"", "/tmp/x", "https://example.com/x", "file://server/tmp/x", "file://", "file:///tmp/%zz",
                            "file:///tmp/%2", "file:///tmp/x?y", "file:///tmp/%00x", "file:relative"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(FileUrl::toPath(url));
    }
}

TEST(FileUrl, standardizesDotSegmentsAndRepeatedSlashes) {
    EXPECT_EQ(FileUrl::standardized("file:///tmp/a/../b//c/./d.txt"), "file:///tmp/b/c/d.txt");
    EXPECT_EQ(FileUrl::standardized("https://example.com/a/../b"), "https://example.com/a/../b");
}
