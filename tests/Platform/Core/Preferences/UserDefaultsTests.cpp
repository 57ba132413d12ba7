#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/Core/Text/JsonText.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using platform::UserDefaults;
using testing_support::TemporaryDirectory;

namespace {

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path().filename());
    }
    return files;
}

} // namespace

TEST(UserDefaults, missingFileMeansNoValuesAndCreatesNothing) {
    TemporaryDirectory folder;
    UserDefaults defaults(folder / "prefs" / "app.json");
    EXPECT_FALSE(defaults.value("anything"));
    EXPECT_FALSE(defaults.contains("anything"));
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs"));
}

TEST(UserDefaults, valuesOfEveryKindSurviveReopening) {
    TemporaryDirectory folder;
    const auto file = folder / "prefs" / "app.json";
    const nlohmann::json bookmarks = {{"a", {{"data", "AAEC"}, {"stale", false}}}, {"b", {{"count", 3}}}};
    {
        UserDefaults defaults(file);
        ASSERT_TRUE(defaults.set("language", "de"));
        ASSERT_TRUE(defaults.set("count", 42));
        ASSERT_TRUE(defaults.set("flag", true));
        ASSERT_TRUE(defaults.set("bookmarks", bookmarks));
        ASSERT_TRUE(defaults.set("gone", 1.5));
        ASSERT_TRUE(defaults.remove("gone"));
        ASSERT_TRUE(defaults.remove("neverThere"));
    }
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.string("language"), "de");
    EXPECT_EQ(reopened.value("count"), nlohmann::json(42));
    EXPECT_EQ(reopened.value("flag"), nlohmann::json(true));
    EXPECT_EQ(reopened.value("bookmarks"), bookmarks);
    EXPECT_FALSE(reopened.contains("gone"));
    EXPECT_FALSE(reopened.string("count")) << "a number is not a string";
}

TEST(UserDefaults, readsComeFromMemoryNotTheDisk) {
    TemporaryDirectory folder;
    const auto file = folder / "app.json";
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.set("language", "fr"));
    ASSERT_TRUE(platform::AtomicFile::write(file, R"({"language": "it"})"));
    EXPECT_EQ(defaults.string("language"), "fr");
}

TEST(UserDefaults, fileThatDoesNotParseIsKeptAsideNotOverwritten) {
    for (const std::string& contents : {std::string("{\"language\": "), std::string("[1, 2]")}) {
        SCOPED_TRACE(contents);
        TemporaryDirectory folder;
        const auto file = folder / "app.json";
        ASSERT_TRUE(platform::AtomicFile::write(file, contents));

        UserDefaults defaults(file);
        EXPECT_FALSE(defaults.contains("language"));
        ASSERT_TRUE(defaults.set("language", "de"));

        const auto files = filesIn(folder.path());
        ASSERT_EQ(files.size(), 2u);
        for (const auto& name : files) {
            if (name != "app.json") {
                EXPECT_EQ(name.string().rfind("app.json.bad-", 0), 0u) << name;
                EXPECT_EQ(platform::AtomicFile::read(folder / name).value(), contents);
            }
        }
        EXPECT_EQ(UserDefaults(file).string("language"), "de");
    }
}

TEST(UserDefaults, concurrentWritersLoseNoKey) {
    TemporaryDirectory folder;
    const auto file = folder / "app.json";
    UserDefaults defaults(file);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        writers.emplace_back([&defaults, writer] {
            for (int index = 0; index < 10; ++index) {
                ASSERT_TRUE(defaults.set("k" + std::to_string(writer) + "-" + std::to_string(index), index));
                EXPECT_EQ(defaults.value("k" + std::to_string(writer) + "-0"), nlohmann::json(0));
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    UserDefaults reopened(file);
    for (int writer = 0; writer < 4; ++writer) {
        EXPECT_EQ(reopened.value("k" + std::to_string(writer) + "-9"), nlohmann::json(9));
    }
}

// A value that would make the file too large to read back is refused and not kept; one that
// fills the cap exactly is saved and read back.
TEST(UserDefaults, valuesAreSavedUpToTheReadCapAndRefusedPastIt) {
    const auto shortest = nlohmann::json{{"big", "v"}}.dump(2).size() + 1;
    for (const std::size_t overCap : {0, 1}) {
        SCOPED_TRACE(overCap);
        TemporaryDirectory folder;
        UserDefaults defaults(folder / "app.json");
        ASSERT_TRUE(defaults.set("big", "small"));
        const auto before = platform::AtomicFile::read(defaults.file()).value();
        const std::string large(1 + UserDefaults::maximumFileSize - shortest + overCap, 'v');
        const auto saved = defaults.set("big", large);
        if (overCap == 0) {
            ASSERT_TRUE(saved) << saved.error().message;
            EXPECT_EQ(std::filesystem::file_size(defaults.file()), UserDefaults::maximumFileSize);
            EXPECT_EQ(UserDefaults(defaults.file()).string("big"), large);
        } else {
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error().code, "tooLarge");
            EXPECT_EQ(defaults.string("big"), "small");
            EXPECT_EQ(platform::AtomicFile::read(defaults.file()).value(), before);
            ASSERT_TRUE(defaults.set("other", 1));
            EXPECT_EQ(UserDefaults(defaults.file()).string("big"), "small");
        }
    }
}

TEST(UserDefaults, standardStoreCanBeReplaced) {
    TemporaryDirectory folder;
    auto replacement = std::make_shared<UserDefaults>(folder / "app.json");
    auto previous = UserDefaults::replaceStandard(replacement);
    EXPECT_EQ(UserDefaults::standard(), replacement);
    ASSERT_TRUE(UserDefaults::standard()->set("language", "ja"));
    EXPECT_EQ(UserDefaults(folder / "app.json").string("language"), "ja");
    UserDefaults::replaceStandard(previous);
}

TEST(UserDefaults, standardFileIsPerDomainUnderTheConfigFolder) {
    EXPECT_EQ(UserDefaults::standardFile("com.ruvazevu.orvonotch"),
              platform::AppPaths::configDirectory() / "Ruvazevu" / "com.ruvazevu.orvonotch.json");
}

TEST(UserDefaults, textThatIsNotUtf8IsRefusedAndLaterSavesStillWork) {
    TemporaryDirectory folder;
    UserDefaults defaults(folder / "app.json");
    EXPECT_FALSE(defaults.set("path", std::string("/tmp/\xff\xfe")));
    EXPECT_FALSE(defaults.contains("path"));
    ASSERT_TRUE(defaults.set("language", "de"));
    UserDefaults reopened(folder / "app.json");
    EXPECT_EQ(reopened.string("language"), "de");
}

TEST(UserDefaults, valuesNestedTooDeepToReadBackAreRefusedAndDeepFilesKeptAside) {
    TemporaryDirectory folder;
    const auto file = folder / "app.json";
    ASSERT_TRUE(
        platform::AtomicFile::write(file, R"({"a":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}"));
    UserDefaults defaults(file);
    EXPECT_FALSE(defaults.contains("a"));

    nlohmann::json deepest = 1;
    for (std::size_t level = 1; level < platform::JsonText::kDepthLimit; ++level) {
        auto outer = nlohmann::json::array();
        outer.push_back(std::move(deepest));
        deepest = std::move(outer);
    }
    ASSERT_TRUE(defaults.set("deepest", deepest));
    auto tooDeep = nlohmann::json::array();
    tooDeep.push_back(deepest);
    EXPECT_FALSE(defaults.set("tooDeep", tooDeep));
    EXPECT_EQ(UserDefaults(file).value("deepest"), deepest);
    EXPECT_EQ(filesIn(folder.path()).size(), 2u) << "the deep file was kept aside";
}
