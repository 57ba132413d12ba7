#include "Platform/Core/Files/AtomicFile.hpp"
#include "support/Deadline.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/Unprivileged.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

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

TEST(AtomicFile, piecesAreWrittenOneAfterAnother) {
    TemporaryDirectory folder;
    const auto file = folder / "shelf.json";
    const std::vector<std::string_view> pieces{"[\n", "", "  1,\n  2", "\n]\n"};
    ASSERT_TRUE(AtomicFile::write(file, pieces));
    EXPECT_EQ(AtomicFile::read(file).value(), "[\n  1,\n  2\n]\n");
    EXPECT_TRUE(AtomicFile::fitsWithin(file, 10, {10}));
    EXPECT_EQ(AtomicFile::fitsWithin(file, 11, {10}).error().code, "tooLarge");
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

namespace {

using testing_support::asUnprivilegedUser;
using namespace std::chrono_literals;

std::size_t entryCount(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

mode_t modeOf(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void age(const std::filesystem::path& file, std::chrono::seconds by) {
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - by);
}

} // namespace

// What the reader makes of every kind of thing that can stand at a path: it never blocks on a
// FIFO, never reads a device, and stops at the cap.
TEST(AtomicFile, readRefusesWhatIsNotASmallRegularFile) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        platform::ReadLimits limits;
        std::optional<std::string> contents; // none: an error of `code`
        std::string code;
    };
    const auto textFile = [](const std::filesystem::path& file) { std::ofstream(file) << "twelve bytes"; };
    const std::vector<Case> cases{
        {"regularFile", textFile, {}, "twelve bytes", ""},
        {"exactlyAtTheCap", textFile, {12}, "twelve bytes", ""},
        {"oneByteOverTheCap", textFile, {11}, std::nullopt, "tooLarge"},
        {"missing", [](const auto&) {}, {}, std::nullopt, "notFound"},
        {"fifo", [](const auto& file) { ::mkfifo(file.c_str(), 0600); }, {}, std::nullopt, "notRegular"},
        {"linkToDevZero",
         [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); },
         {},
         std::nullopt,
         "notRegular"},
        {"folder", [](const auto& file) { std::filesystem::create_directory(file); }, {}, std::nullopt, "notRegular"},
        {"followedLink",
         [&](const auto& file) {
             textFile(file.string() + ".target");
             std::filesystem::create_symlink(file.filename().string() + ".target", file);
         },
         {},
         "twelve bytes",
         ""},
        {"refusedLink",
         [&](const auto& file) {
             textFile(file.string() + ".target");
             std::filesystem::create_symlink(file.filename().string() + ".target", file);
         },
         {1024, platform::ReadLimits::Links::refuse},
         std::nullopt,
         "notRegular"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        const auto file = folder / "record.json";
        c.make(file);
        const auto read = testing_support::withinDeadline(2s, [&] { return AtomicFile::read(file, c.limits); });
        if (c.contents) {
            ASSERT_TRUE(read) << read.error().message;
            EXPECT_EQ(*read, *c.contents);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().code, c.code);
            EXPECT_NE(read.error().message.find(file.string()), std::string::npos) << read.error().message;
        }
    }
}

TEST(AtomicFile, readOfAProcFileKeepsTheCapWhileReading) {
    // /proc files report a size of 0.
    EXPECT_TRUE(AtomicFile::read("/proc/self/status"));
    const auto capped = AtomicFile::read("/proc/self/status", {16});
    ASSERT_FALSE(capped);
    EXPECT_EQ(capped.error().code, "tooLarge");
}

TEST(AtomicFile, aModeZeroFileIsAnErrorNamingTheFileAndTheReason) {
    TemporaryDirectory folder;
    const auto file = folder / "shelf.json";
    std::ofstream(file) << "[]";
    ::chmod(file.c_str(), 0);
    EXPECT_TRUE(asUnprivilegedUser(folder.path(), [&] {
        const auto read = AtomicFile::read(file);
        return !read && read.error().code == "io" &&
               read.error().message == "cannot read " + file.string() + ": Permission denied";
    }));
}

// A file kept elsewhere through a link stays there: the link's target is replaced in its own
// folder, keeps its mode, and the link stays a link.
TEST(AtomicFile, writeThroughASymbolicLinkReplacesTheTarget) {
    struct Case {
        const char* name;
        std::string link; // the link's text
        bool targetExists;
    };
    const std::vector<Case> cases{
        {"absoluteLink", "", true},
        {"relativeLink", "../elsewhere/real.json", true},
        {"danglingLink", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        std::filesystem::create_directories(folder / "config");
        std::filesystem::create_directories(folder / "elsewhere");
        const auto target = folder / "elsewhere/real.json";
        const auto link = folder / "config/settings.json";
        if (c.targetExists) {
            std::ofstream(target) << "old";
            ::chmod(target.c_str(), 0644);
        }
        std::filesystem::create_symlink(c.link.empty() ? target : std::filesystem::path(c.link), link);

        ASSERT_TRUE(AtomicFile::write(link, "new"));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(AtomicFile::read(target).value(), "new");
        EXPECT_EQ(modeOf(target), c.targetExists ? 0644u : 0600u);
        EXPECT_EQ(entryCount(folder / "config"), 1u);
        EXPECT_EQ(entryCount(folder / "elsewhere"), 1u);
    }
}

TEST(AtomicFile, writeKeepsTheModeOfTheFileUnlessOneIsGiven) {
    TemporaryDirectory folder;
    const auto file = folder / "mimeapps.list";
    std::ofstream(file) << "[Default Applications]\n";
    ::chmod(file.c_str(), 0644);
    ASSERT_TRUE(AtomicFile::write(file, "[Default Applications]\nx=y\n"));
    EXPECT_EQ(modeOf(file), 0644u);
    ASSERT_TRUE(
        AtomicFile::write(file, "private", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write));
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST(AtomicFile, writeNeverReplacesWhatIsNotARegularFile) {
    TemporaryDirectory folder;
    const auto fifo = folder / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto written = AtomicFile::write(fifo, "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, "notRegular");
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

// Only temporaries of this file's own pattern that have stood for a minute go: a fresh one may
// belong to a write still running, and other names are not ours.
TEST(AtomicFile, writeRemovesStaleTemporariesOfTheSameFile) {
    struct Case {
        const char* name;
        std::string entry;
        std::chrono::seconds age;
        bool removed;
    };
    const std::vector<Case> cases{
        {"staleTemporary", ".shelf.json.Ab12Cd", 120s, true},
        {"freshTemporary", ".shelf.json.Ef34Gh", 5s, false},
        {"otherFilesTemporary", ".settings.json.Ab12Cd", 120s, false},
        {"longerSuffix", ".shelf.json.Ab12Cd9", 120s, false},
        {"notHidden", "shelf.json.Ab12Cd", 120s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        const auto leftover = folder / c.entry;
        std::ofstream(leftover) << "partial";
        age(leftover, c.age);
        ASSERT_TRUE(AtomicFile::write(folder / "shelf.json", "[]"));
        EXPECT_EQ(std::filesystem::exists(leftover), !c.removed);
    }
}

TEST(AtomicFile, backupsKeepTheirTimeAndOnlyTheNewestStay) {
    TemporaryDirectory folder;
    const auto file = folder / "settings.json";
    std::vector<std::filesystem::path> copies;
    for (std::size_t index = 0; index < AtomicFile::keptBackups + 2; ++index) {
        auto copy = AtomicFile::keepCopy(file, "damage " + std::to_string(index));
        ASSERT_TRUE(copy) << copy.error().message;
        copies.push_back(*copy);
    }
    // Within one second the names still differ, and the second damage keeps the first.
    EXPECT_NE(copies[0], copies[1]);
    const auto stamp = copies[0].filename().string().substr(std::string("settings.json.bad-").size());
    EXPECT_EQ(stamp.size(), std::string("20260301T093000Z").size());
    EXPECT_EQ(stamp.back(), 'Z');
    EXPECT_FALSE(std::filesystem::exists(copies[0]));
    EXPECT_FALSE(std::filesystem::exists(copies[1]));
    for (std::size_t index = 2; index < copies.size(); ++index) {
        EXPECT_EQ(AtomicFile::read(copies[index]).value(), "damage " + std::to_string(index));
    }
    EXPECT_EQ(entryCount(folder.path()), AtomicFile::keptBackups);
}
