#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "fakes/FakeClipboard.hpp"
#include "fakes/FakeFileRevealer.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono;
using notch::NotchRuriDazevStore;
using notch::NotchShelfFileState;
using notch::NotchShelfItem;
using platform::AtomicFile;
using platform::FileUrl;
using testing_support::TemporaryDirectory;

namespace {

const platform::SystemTime now = *platform::IsoDate::parse("2026-03-01T12:00:00Z");

void writeFile(const std::filesystem::path& path, std::size_t bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << std::string(bytes, 'x');
}

std::vector<std::string> names(const std::vector<NotchShelfItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) {
        result.push_back(item.fileName);
    }
    return result;
}

std::string fixture(const std::string& name) {
    return AtomicFile::read(std::filesystem::path(DOVU_TEST_FIXTURES) / "shelf" / name).value();
}

class ShelfTest : public testing::Test {
protected:
    std::filesystem::path shelfFile() const { return folder / "data/DovuNotch/shelf.json"; }
    std::string url(const std::string& name) const { return FileUrl::fromPath(folder / name); }

    TemporaryDirectory folder;
};

} // namespace

TEST_F(ShelfTest, newStoreCreatesNothingAndTheFirstAddWritesTheFile) {
    NotchRuriDazevStore store(shelfFile());
    EXPECT_TRUE(store.items().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));

    writeFile(folder / "a.txt", 5);
    const auto items = store.add({url("a.txt")}, now);
    ASSERT_TRUE(items);
    const auto written = nlohmann::json::parse(AtomicFile::read(shelfFile()).value());
    ASSERT_TRUE(written.is_array());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["addedAt"], "2026-03-01T12:00:00Z");
    EXPECT_EQ(written[0]["byteSize"], 5);
    EXPECT_EQ(written[0]["fileName"], "a.txt");
    EXPECT_EQ(written[0]["url"], url("a.txt"));
    EXPECT_EQ(written[0]["id"], items->front().id.string());
    const std::string text = AtomicFile::read(shelfFile()).value();
    EXPECT_LT(text.find("\"addedAt\""), text.find("\"byteSize\""));
    EXPECT_LT(text.find("\"isDirectory\""), text.find("\"url\""));

    ASSERT_TRUE(store.clearAll());
    EXPECT_EQ(nlohmann::json::parse(AtomicFile::read(shelfFile()).value()), nlohmann::json::array());
}

TEST_F(ShelfTest, restagingMovesToTheFrontAndKeepsTheIdentity) {
    NotchRuriDazevStore store(shelfFile());
    writeFile(folder / "a.txt", 1);
    writeFile(folder / "b.txt", 2);
    ASSERT_TRUE(store.add({url("a.txt")}, now));
    const auto first = store.add({url("b.txt")}, now);
    EXPECT_EQ(names(first.value()), (std::vector<std::string>{"b.txt", "a.txt"}));
    const platform::Uuid aId = first->back().id;

    writeFile(folder / "a.txt", 9);
    const auto again = store.add({url("a.txt")}, now + hours(1)).value();
    EXPECT_EQ(names(again), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(again.front().id, aId);
    EXPECT_EQ(again.front().addedAt, now + hours(1));
    EXPECT_EQ(again.front().byteSize, 9);

    // A batch ends with its last URL first; duplicates in it collapse into one item.
    const auto batch = store.add({url("b.txt"), url("c.txt"), url("b.txt")}, now).value();
    EXPECT_EQ(names(batch), (std::vector<std::string>{"b.txt", "c.txt", "a.txt"}));
    EXPECT_EQ(batch[1].byteSize, 0); // a vanished path is staged with size 0
}

TEST_F(ShelfTest, onlyFileUrlsAreStagedAndPathsAreStandardized) {
    NotchRuriDazevStore store(shelfFile());
    EXPECT_TRUE(store.add({"https://example.com/f.txt"}, now).value().empty());
    EXPECT_FALSE(std::filesystem::exists(shelfFile()));

    const auto dotted = store.add({FileUrl::fromPath(folder / "x/./y/../f.txt")}, now).value();
    ASSERT_EQ(dotted.size(), 1u);
    EXPECT_EQ(dotted.front().url, url("x/f.txt"));
    const auto replaced = store.add({url("x/f.txt")}, now).value();
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced.front().id, dotted.front().id);
}

TEST_F(ShelfTest, folderSizeCountsTheFirst250VisibleEntriesOneLevelDeep) {
    for (int index = 0; index < 300; ++index) {
        writeFile(folder / "big" / ("file-" + std::to_string(index)), 1);
    }
    writeFile(folder / "big/.hidden", 1000);
    writeFile(folder / "small/.hidden", 1000);
    writeFile(folder / "small/one", 10);
    writeFile(folder / "small/sub/deep", 1000);
    NotchRuriDazevStore store(shelfFile());
    const auto items = store.add({url("big"), url("small")}, now).value();
    EXPECT_TRUE(items[1].isDirectory);
    EXPECT_EQ(items[1].byteSize, 250);
    EXPECT_EQ(items[0].byteSize, 10);
}

TEST_F(ShelfTest, removeOfAnUnknownIdDoesNotRewriteTheFile) {
    NotchRuriDazevStore store(shelfFile());
    const auto items = store.add({url("a.txt"), url("b.txt")}, now).value();
    struct stat before {};
    ASSERT_EQ(::stat(shelfFile().c_str(), &before), 0);
    EXPECT_FALSE(store.remove(platform::Uuid::random()).value());
    struct stat after {};
    ASSERT_EQ(::stat(shelfFile().c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);

    EXPECT_TRUE(store.remove(items.back().id).value());
    EXPECT_EQ(names(NotchRuriDazevStore::read(shelfFile()).items), (std::vector<std::string>{"b.txt"}));
}

TEST_F(ShelfTest, pruneBoundaries) {
    writeFile(folder / "kept.txt", 1);
    writeFile(folder / "old.txt", 1);
    NotchRuriDazevStore store(shelfFile());
    ASSERT_TRUE(store.add({url("old.txt")}, now - hours(24) - seconds(1)));
    ASSERT_TRUE(store.add({url("kept.txt")}, now - hours(24)));
    ASSERT_TRUE(store.add({url("gone.txt")}, now));

    EXPECT_EQ(store.prune(now, 0, false).value(), 0u);
    EXPECT_EQ(store.prune(now, 24, false).value(), 1u);
    EXPECT_EQ(names(store.items()), (std::vector<std::string>{"gone.txt", "kept.txt"}));
    EXPECT_EQ(store.prune(now, 0, true).value(), 1u);
    EXPECT_EQ(names(store.items()), (std::vector<std::string>{"kept.txt"}));
    EXPECT_EQ(names(NotchRuriDazevStore::read(shelfFile()).items), (std::vector<std::string>{"kept.txt"}));
}

// The app's store and the command-line tool's store on one file: neither undoes the other.
TEST_F(ShelfTest, twoStoresOnOneFileLoseNoUpdate) {
    NotchRuriDazevStore app(shelfFile());
    NotchRuriDazevStore tool(shelfFile());
    ASSERT_TRUE(app.add({url("from-app.txt")}, now));
    ASSERT_TRUE(tool.add({url("from-tool.txt")}, now));
    const auto afterApp = app.add({url("second-from-app.txt")}, now).value();
    EXPECT_EQ(names(afterApp), (std::vector<std::string>{"second-from-app.txt", "from-tool.txt", "from-app.txt"}));
    EXPECT_EQ(names(tool.reload()), names(afterApp));

    ASSERT_TRUE(tool.clearAll());
    EXPECT_EQ(app.prune(now, 24, false).value(), 0u);
    EXPECT_TRUE(app.items().empty());
}

TEST_F(ShelfTest, concurrentWritersKeepEveryItem) {
    auto writer = [this](const std::string& prefix) {
        NotchRuriDazevStore store(shelfFile());
        for (int index = 0; index < 40; ++index) {
            ASSERT_TRUE(store.add({url(prefix + std::to_string(index))}, now));
        }
    };
    auto done = std::async(std::launch::async, [&] {
        std::thread first(writer, "first-");
        std::thread second(writer, "second-");
        first.join();
        second.join();
    });
    ASSERT_EQ(done.wait_for(seconds(30)), std::future_status::ready);
    EXPECT_EQ(NotchRuriDazevStore::read(shelfFile()).items.size(), 80u);
}

TEST_F(ShelfTest, oneBadRecordKeepsTheGoodOnes) {
    ASSERT_TRUE(AtomicFile::write(shelfFile(), fixture("one-bad-record.json")));
    const auto read = NotchRuriDazevStore::read(shelfFile());
    EXPECT_EQ(read.state, NotchShelfFileState::loaded);
    EXPECT_EQ(read.skippedRecords, 1u);
    EXPECT_EQ(names(read.items), (std::vector<std::string>{"good.txt", "fraction.txt"}));

    NotchRuriDazevStore store(shelfFile());
    EXPECT_EQ(store.items().size(), 2u);
    EXPECT_EQ(store.add({url("new.txt")}, now).value().size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(store.keptAsideFile()));
}

TEST_F(ShelfTest, aFileThatIsNotJsonIsKeptAsideBeforeItIsOverwritten) {
    const std::string damaged = fixture("truncated.json");
    ASSERT_TRUE(AtomicFile::write(shelfFile(), damaged));
    NotchRuriDazevStore store(shelfFile());
    EXPECT_TRUE(store.items().empty());
    EXPECT_EQ(NotchRuriDazevStore::read(shelfFile()).state, NotchShelfFileState::notJson);
    EXPECT_EQ(AtomicFile::read(shelfFile()).value(), damaged);

    EXPECT_EQ(names(store.add({url("new.txt")}, now).value()), (std::vector<std::string>{"new.txt"}));
    EXPECT_EQ(AtomicFile::read(store.keptAsideFile()).value(), damaged);
    EXPECT_EQ(NotchRuriDazevStore::read(shelfFile()).items.size(), 1u);
}

TEST_F(ShelfTest, aSaveThatDoesNotReachTheDiskIsReported) {
    writeFile(folder / "blocker", 1);
    NotchRuriDazevStore store(folder / "blocker/shelf.json");
    const auto added = store.add({url("a.txt")}, now);
    EXPECT_FALSE(added);
    EXPECT_EQ(store.items().size(), 1u); // the app keeps working from memory
    EXPECT_FALSE(store.clearAll());
}

TEST_F(ShelfTest, clipboardGetsTheExistingFilesOnly) {
    auto clipboard = std::make_shared<fakes::FakeClipboard>();
    NotchRuriDazevStore store(shelfFile(), {clipboard, nullptr});
    writeFile(folder / "a.txt", 1);
    ASSERT_TRUE(store.add({url("a.txt"), url("gone.txt")}, now));
    EXPECT_EQ(store.copyToClipboard(), 1u);
    EXPECT_EQ(clipboard->contents, (std::vector<std::string>{url("a.txt")}));

    std::filesystem::remove(folder / "a.txt");
    EXPECT_EQ(store.copyToClipboard(), 0u);
    EXPECT_EQ(clipboard->writes, 1);
}

TEST_F(ShelfTest, revealShowsExistingFilesOnly) {
    auto revealer = std::make_shared<fakes::FakeFileRevealer>();
    NotchRuriDazevStore store(shelfFile(), {nullptr, revealer});
    writeFile(folder / "a.txt", 1);
    const auto items = store.add({url("a.txt"), url("gone.txt")}, now).value();
    store.reveal(items[0]);
    store.reveal(items[1]);
    EXPECT_EQ(revealer->revealed, (std::vector<std::filesystem::path>{folder / "a.txt"}));
}
