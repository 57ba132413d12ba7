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

// A standard URL is what fromPath() writes for a standardized path: the shelf compares those by
// their text, so every other spelling of a path must be told apart.
TEST(FileUrl, tellsStandardUrlsFromOtherSpellings) {
    struct Case {
        const char* name;
        const char* url;
        bool standard;
    };
    const Case cases[] = {
        {"plain", "file:///tmp/notes.txt", true},
        {"root", "file:///", true},
        {"escapedSpaceAndPercent", "file:///tmp/a%20b/100%25.txt", true},
        {"escapedBytes", "file:///tmp/%C3%BC-%FF.txt", true},
        {"lowerCaseEscape", "file:///tmp/%c3%bc.txt", false},
        {"escapedLetter", "file:///tmp/%41.txt", false},
        {"escapedDot", "file:///tmp/%2E/x", false},
        {"rawSpace", "file:///tmp/a b", false},
        {"trailingSlash", "file:///tmp/dir/", false},
        {"repeatedSlash", "file:///tmp//x", false},
        {"dotSegment", "file:///tmp/./x", false},
        {"dotDotSegment", "file:///tmp/../x", false},
        {"endsInDot", "file:///tmp/.", false},
        {"endsInDotDot", "file:///tmp/..", false},
        {"hiddenFile", "file:///tmp/.hidden", true},
        {"dotsInAName", "file:///tmp/..x/a.", true},
        {"emptyFirstSegment", "file:////tmp", false},
        {"localhost", "file://localhost/tmp/x", false},
        {"upperCaseScheme", "FILE:///tmp/x", false},
        {"escapedNul", "file:///tmp/%00", false},
        {"cutEscape", "file:///tmp/%4", false},
        {"notAFileUrl", "https://example.com/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileUrl::isStandard(c.url), c.standard);
        if (c.standard) {
            EXPECT_EQ(FileUrl::fromPath(FileUrl::toPath(c.url)->lexically_normal()), c.url);
        }
    }
}
