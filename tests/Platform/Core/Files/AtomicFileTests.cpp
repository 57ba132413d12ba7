#include "Platform/Core/Files/AtomicFile.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::AtomicFile;
using testing_support::TemporaryDirectory;

TEST(AtomicFile, writeCreatesFolderAndReadsBack) {
    TemporaryDirectory folder;
    const auto file = folder / "nested/deeper/settings.json";
    ASSERT_TRUE(AtomicFile::write(file, "{\"a\": 1}"));
    auto contents = AtomicFile::read(file);
    ASSERT_TRUE(contents);
    EXPECT_EQ(*contents, "{\"a\": 1}");
}

TEST(AtomicFile, replaceLeavesNoTemporaryFilesAndKeepsPermissions) {
    TemporaryDirectory folder;
    const auto file = folder / "shelf.json";
    ASSERT_TRUE(AtomicFile::write(file, "first"));
    ASSERT_TRUE(AtomicFile::write(file, "second, longer than the first"));
    EXPECT_EQ(AtomicFile::read(file).value(), "second, longer than the first");

    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFile, missingFileIsNotFound) {
    TemporaryDirectory folder;
    auto contents = AtomicFile::read(folder / "absent.json");
    ASSERT_FALSE(contents);
    EXPECT_EQ(contents.error().code, "notFound");
}

TEST(AtomicFile, writeIntoUnwritableLocationFailsWithoutTouchingTarget) {
    TemporaryDirectory folder;
    const auto blocker = folder / "file-not-folder";
    ASSERT_TRUE(AtomicFile::write(blocker, "x"));
    auto result = AtomicFile::write(blocker / "child.json", "y");
    EXPECT_FALSE(result);
    EXPECT_EQ(AtomicFile::read(blocker).value(), "x");
}

TEST(AtomicFile, keepAsideMovesBadFileBesideIt) {
    TemporaryDirectory folder;
    const auto file = folder / "settings.json";
    ASSERT_TRUE(AtomicFile::write(file, "{not json"));
    auto aside = AtomicFile::keepAside(file);
    ASSERT_TRUE(aside);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(aside->parent_path(), folder.path());
    EXPECT_TRUE(aside->filename().string().starts_with("settings.json.bad-"));
    EXPECT_EQ(AtomicFile::read(*aside).value(), "{not json");
}
