#include "DovuNotchCore/Services/NotchSettingsStore.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using notch::NotchSettings;
using notch::NotchSettingsFileState;
using notch::NotchSettingsStore;
using platform::AtomicFile;
using testing_support::TemporaryDirectory;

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
    ASSERT_EQ(keys.size(), 16u);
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
    EXPECT_EQ(written.size(), 16u);
    EXPECT_FALSE(std::filesystem::exists(store.keptAsideFile()));
}

// A file that does not decode loads as defaults, is reported, and is kept aside (replacing an
// older copy) before the first save overwrites it.
TEST(NotchSettingsStore, undecodableFileIsKeptAsideBeforeItIsOverwritten) {
    for (const char* name : {"unknown-tab.json", "truncated.json"}) {
        SCOPED_TRACE(name);
        TemporaryDirectory folder;
        const NotchSettingsStore store(folder / "settings.json");
        const std::string damaged = fixture(name);
        ASSERT_TRUE(AtomicFile::write(store.file(), damaged));
        ASSERT_TRUE(AtomicFile::write(store.keptAsideFile(), "an older damaged file"));

        const auto loaded = store.loadWithState();
        EXPECT_EQ(loaded.settings, NotchSettings());
        EXPECT_EQ(loaded.fileState, NotchSettingsFileState::undecodable);
        EXPECT_FALSE(loaded.problem.empty());
        EXPECT_EQ(AtomicFile::read(store.file()).value(), damaged);

        ASSERT_TRUE(store.save(NotchSettings()));
        EXPECT_EQ(AtomicFile::read(store.keptAsideFile()).value(), damaged);
        EXPECT_EQ(store.loadWithState().fileState, NotchSettingsFileState::loaded);

        ASSERT_TRUE(store.save(NotchSettings()));
        EXPECT_EQ(AtomicFile::read(store.keptAsideFile()).value(), damaged);
    }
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
