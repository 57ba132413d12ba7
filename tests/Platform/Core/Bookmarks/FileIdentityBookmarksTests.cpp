#include "Platform/Core/Bookmarks/FileIdentityBookmarks.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>

using platform::BookmarkScope;
using platform::FileIdentityBookmarks;
using testing_support::TemporaryDirectory;

namespace {

class FileIdentityBookmarksTest : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder / "Work"); }
    std::string bookmarkOfWork() {
        return m_bookmarks.createBookmark(m_folder / "Work", BookmarkScope::securityScoped).value();
    }

    TemporaryDirectory m_folder;
    FileIdentityBookmarks m_bookmarks;
};

TEST_F(FileIdentityBookmarksTest, anUntouchedItemResolvesInPlace) {
    const auto resolved = m_bookmarks.resolveBookmark(bookmarkOfWork(), BookmarkScope::securityScoped);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, m_folder / "Work");
    EXPECT_FALSE(resolved->isStale);
}

TEST_F(FileIdentityBookmarksTest, aRenamedItemIsFoundInItsFolderAndStale) {
    const auto bookmark = bookmarkOfWork();
    std::filesystem::rename(m_folder / "Work", m_folder / "Projects");
    const auto resolved = m_bookmarks.resolveBookmark(bookmark, BookmarkScope::plain);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, m_folder / "Projects");
    EXPECT_TRUE(resolved->isStale);
}

TEST_F(FileIdentityBookmarksTest, aReplacedItemIsNoticedAsStale) {
    const auto bookmark = bookmarkOfWork();
    // Keep the old folder alive elsewhere so its inode cannot be reused by the new one.
    TemporaryDirectory elsewhere;
    std::filesystem::rename(m_folder / "Work", elsewhere / "old");
    std::filesystem::create_directories(m_folder / "Work");
    const auto resolved = m_bookmarks.resolveBookmark(bookmark, BookmarkScope::securityScoped);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, m_folder / "Work");
    EXPECT_TRUE(resolved->isStale);
}

TEST_F(FileIdentityBookmarksTest, aVanishedItemOrDamagedDataDoesNotResolve) {
    const auto bookmark = bookmarkOfWork();
    std::filesystem::remove(m_folder / "Work");
    const auto gone = m_bookmarks.resolveBookmark(bookmark, BookmarkScope::securityScoped);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().code, "bookmarkUnresolvable");
    for (const char* damaged : {"", "{", R"({"path": "/x"})", R"({"path": 1, "device": 1, "inode": 1})"}) {
        SCOPED_TRACE(damaged);
        const auto resolved = m_bookmarks.resolveBookmark(damaged, BookmarkScope::plain);
        ASSERT_FALSE(resolved);
        EXPECT_EQ(resolved.error().code, "bookmarkInvalid");
    }
}

TEST_F(FileIdentityBookmarksTest, aMissingItemCannotBeBookmarked) {
    const auto created = m_bookmarks.createBookmark(m_folder / "missing", BookmarkScope::securityScoped);
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().code, "bookmarkCreationFailed");
    EXPECT_FALSE(m_bookmarks.createBookmark(std::string("/tmp/\xff\xfe"), BookmarkScope::plain));
}

} // namespace
