#include "DovuNotchCore/Services/NotchSettingsStore.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "support/Deadline.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/Unprivileged.hpp"
#include "support/UnusableFiles.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

using notch::NotchSettings;
using notch::NotchSettingsFileState;
using notch::NotchSettingsStore;
using platform::AtomicFile;
using testing_support::TemporaryDirectory;
using namespace std::chrono_literals;

namespace {

std::string fixture(const std::string& name) {
    return AtomicFile::read(std::filesystem::path(DOVU_TEST_FIXTURES) / "settings" / name).value();
}

} // namespace

TEST(NotchSettingsStore, defaultFileIsInTheNotchDataFolder) {
    TemporaryDirectory data;
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const NotchSettingsStore store;
    EXPECT_EQ(store.file(), data / "Ruvazevu/DovuNotch/settings.json");
    EXPECT_FALSE(std::filesystem::exists(data / "Ruvazevu"));
    if (previous) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST(NotchSettingsStore, missingFileGivesDefaultsAndSaveCreatesTheFolder) {
    TemporaryDirectory folder;
    const NotchSettingsStore store(folder / "Ruvazevu/DovuNotch/settings.json");
    const auto loaded = store.loadWithState();
    EXPECT_EQ(loaded.settings, NotchSettings());
    EXPECT_EQ(loaded.fileState, NotchSettingsFileState::missing);

    NotchSettings changed;
    changed.activeTab = notch::NotchTab::shelf;
    ASSERT_TRUE(store.save(changed));
    EXPECT_EQ(store.load(), changed);
    EXPECT_EQ(store.loadWithState().fileState, NotchSettingsFileState::loaded);
}

TEST(NotchSettingsStore, savedFileIsPrettyPrintedWithSortedKeys) {
    TemporaryDirectory folder;
    const NotchSettingsStore store(folder / "settings.json");
    ASSERT_TRUE(store.save(NotchSettings()));
    std::istringstream lines(AtomicFile::read(store.file()).value());
    std::vector<std::string> keys;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  \"")) {
            keys.push_back(line.substr(3, line.find('"', 3) - 3));
        }
    }
    ASSERT_EQ(keys.size(), 17u);
    EXPECT_EQ(keys.front(), "activeTab");
    EXPECT_EQ(keys.back(), "visualStyle");
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST(NotchSettingsStore, extraKeysAreDroppedAndNumbersClampedOnTheNextSave) {
    TemporaryDirectory folder;
    const NotchSettingsStore store(folder / "settings.json");
    ASSERT_TRUE(AtomicFile::write(store.file(), R"({"hoverDelayMs": 5, "legacyKey": true})"));
    const auto settings = store.load();
    EXPECT_EQ(settings.hoverDelayMs, 50);
    ASSERT_TRUE(store.save(settings));
    const auto written = nlohmann::json::parse(AtomicFile::read(store.file()).value());
    EXPECT_EQ(written["hoverDelayMs"], 50);
    EXPECT_FALSE(written.contains("legacyKey"));
    EXPECT_EQ(written.size(), 17u);
    EXPECT_TRUE(AtomicFile::backups(store.file()).empty());
}

// A file that does not decode loads as defaults, is reported, and a copy of it is kept before
// the first save overwrites it; a second damage keeps both copies.
TEST(NotchSettingsStore, undecodableFileIsKeptBeforeItIsOverwritten) {
    for (const char* name : {"unknown-tab.json", "truncated.json"}) {
        SCOPED_TRACE(name);
        TemporaryDirectory folder;
        const NotchSettingsStore store(folder / "settings.json");
        const std::string damaged = fixture(name);
        ASSERT_TRUE(AtomicFile::write(store.file(), damaged));

        const auto loaded = store.loadWithState();
        EXPECT_EQ(loaded.settings, NotchSettings());
        EXPECT_EQ(loaded.fileState, NotchSettingsFileState::undecodable);
        EXPECT_FALSE(loaded.problem.empty());
        EXPECT_EQ(AtomicFile::read(store.file()).value(), damaged);

        ASSERT_TRUE(store.save(NotchSettings()));
        ASSERT_EQ(AtomicFile::backups(store.file()).size(), 1u);
        EXPECT_EQ(AtomicFile::read(AtomicFile::backups(store.file()).front()).value(), damaged);
        EXPECT_EQ(store.loadWithState().fileState, NotchSettingsFileState::loaded);

        // A good file is replaced without a copy.
        ASSERT_TRUE(store.save(NotchSettings()));
        EXPECT_EQ(AtomicFile::backups(store.file()).size(), 1u);

        ASSERT_TRUE(AtomicFile::write(store.file(), "a second damage"));
        ASSERT_TRUE(store.save(NotchSettings()));
        const auto backups = AtomicFile::backups(store.file());
        ASSERT_EQ(backups.size(), 2u);
        EXPECT_EQ(AtomicFile::read(backups[0]).value(), damaged);
        EXPECT_EQ(AtomicFile::read(backups[1]).value(), "a second damage");
    }
}

// What the store cannot read it never writes over: the save fails naming the file and why,
// and the file stays byte for byte.
TEST(NotchSettingsStore, aFileThatCannotBeReadIsNeverOverwritten) {
    for (const auto& c : testing_support::unusableFiles(NotchSettingsStore::maximumFileSize, "1 MiB")) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        const NotchSettingsStore store(folder / "settings.json");
        c.make(store.file());
        const auto loaded = testing_support::withinDeadline(2s, [&] { return store.loadWithState(); });
        EXPECT_EQ(loaded.fileState, NotchSettingsFileState::unreadable);
        EXPECT_EQ(loaded.settings, NotchSettings());

        const auto saved = testing_support::withinDeadline(2s, [&] { return store.save(NotchSettings()); });
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().message, store.file().string() + " " + c.reason + "; it is left unchanged");
        EXPECT_TRUE(AtomicFile::backups(store.file()).empty());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }
}

// Settings that would not read back within the reader's cap are refused with the old file kept;
// ones that fill the cap exactly are saved and load back.
TEST(NotchSettingsStore, settingsAreSavedUpToTheReadCapAndRefusedPastIt) {
    const auto withSource = [](std::size_t length) {
        NotchSettings settings;
        settings.calendarSources = {std::string(length, 's')};
        return settings;
    };
    const auto shortest = (withSource(1).encode().dump(2) + "\n").size();
    for (const std::size_t overCap : {0, 1}) {
        SCOPED_TRACE(overCap);
        TemporaryDirectory folder;
        const NotchSettingsStore store(folder / "settings.json");
        ASSERT_TRUE(store.save(NotchSettings()));
        const auto before = AtomicFile::read(store.file()).value();
        const auto large = withSource(1 + NotchSettingsStore::maximumFileSize - shortest + overCap);
        const auto saved = store.save(large);
        if (overCap == 0) {
            ASSERT_TRUE(saved) << saved.error().message;
            EXPECT_EQ(std::filesystem::file_size(store.file()), NotchSettingsStore::maximumFileSize);
            EXPECT_EQ(store.loadWithState().fileState, NotchSettingsFileState::loaded);
            EXPECT_EQ(store.load(), large);
        } else {
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error().message,
                      "the settings, with 1 calendar source(s), are too large to save: " + store.file().string() +
                          " would be " + std::to_string(NotchSettingsStore::maximumFileSize + 1) +
                          " bytes, larger than the 1 MiB it can be read back at; it is left unchanged");
            EXPECT_EQ(AtomicFile::read(store.file()).value(), before);
        }
    }
}

TEST(NotchSettingsStore, aModeZeroFileIsNeverOverwritten) {
    TemporaryDirectory folder;
    const NotchSettingsStore store(folder / "settings.json");
    NotchSettings mine;
    mine.expandedWidth = 600;
    ASSERT_TRUE(store.save(mine));
    const auto before = AtomicFile::read(store.file()).value();
    ::chmod(store.file().c_str(), 0);
    EXPECT_TRUE(testing_support::asUnprivilegedUser(folder.path(), [&] {
        const auto saved = store.save(NotchSettings());
        return store.loadWithState().fileState == NotchSettingsFileState::unreadable && !saved &&
               saved.error().message ==
                   "cannot read " + store.file().string() + ": Permission denied; it is left unchanged";
    }));
    EXPECT_EQ(AtomicFile::read(store.file()).value(), before);
}

TEST(NotchSettingsStore, aSymlinkedFileIsWrittenThroughItsLink) {
    TemporaryDirectory folder;
    std::filesystem::create_directories(folder / "dotfiles");
    const auto target = folder / "dotfiles/notch-settings.json";
    const NotchSettingsStore store(folder / "settings.json");
    ASSERT_TRUE(AtomicFile::write(target, "{}"));
    ::chmod(target.c_str(), 0644);
    std::filesystem::create_symlink(target, store.file());
    NotchSettings changed;
    changed.hoverDelayMs = 900;
    ASSERT_TRUE(store.save(changed));
    EXPECT_TRUE(std::filesystem::is_symlink(store.file()));
    EXPECT_EQ(NotchSettingsStore(target).load(), changed);
    EXPECT_EQ(std::filesystem::status(target).permissions(), static_cast<std::filesystem::perms>(0644));
}

TEST(NotchSettingsStore, emptyArrayIsNoSettingsRecord) {
    TemporaryDirectory folder;
    const NotchSettingsStore store(folder / "settings.json");
    ASSERT_TRUE(AtomicFile::write(store.file(), "[]"));
    EXPECT_EQ(store.loadWithState().fileState, NotchSettingsFileState::undecodable);
    ASSERT_TRUE(store.save(NotchSettings()));
    EXPECT_TRUE(nlohmann::json::parse(AtomicFile::read(store.file()).value()).is_object());
}

TEST(NotchSettingsStore, saveFailsWhenTheFolderCannotBeCreated) {
    TemporaryDirectory folder;
    ASSERT_TRUE(AtomicFile::write(folder / "blocker", "a file where the folder should be"));
    const NotchSettingsStore store(folder / "blocker/DovuNotch/settings.json");
    EXPECT_FALSE(store.save(NotchSettings()));
    EXPECT_EQ(store.loadWithState().fileState, NotchSettingsFileState::unreadable);
    EXPECT_EQ(store.load(), NotchSettings());
}
