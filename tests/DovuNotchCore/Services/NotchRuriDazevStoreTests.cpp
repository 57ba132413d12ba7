#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"
#include "DovuNotchCore/Services/NotchShelfFileCodec.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "fakes/FakeClipboard.hpp"
#include "fakes/FakeFileRevealer.hpp"
#include "support/Deadline.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/Unprivileged.hpp"
#include "support/UnusableFiles.hpp"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono;
using notch::NotchRuriDazevStore;
using notch::NotchShelfFileCodec;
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

// A change writes the records it leaves alone back byte for byte, from a file in the shelf's own
// form or any other, and the file reads as the shelf every time.
TEST_F(ShelfTest, aChangeWritesUnchangedRecordsBackAsTheyWere) {
    NotchRuriDazevStore store(shelfFile());
    ASSERT_TRUE(store.add({url("a.txt"), url("b.txt"), url("c.txt")}, now));
    const auto before = AtomicFile::read(shelfFile()).value();

    const auto added = store.add({url("d.txt")}, now).value();
    const auto after = AtomicFile::read(shelfFile()).value();
    EXPECT_EQ(after, NotchShelfFileCodec::encode(added));
    EXPECT_TRUE(after.ends_with(before.substr(1))) << after;

    // Restaging the middle item and removing one: what is left keeps its bytes.
    ASSERT_TRUE(store.add({url("b.txt")}, now + hours(1)));
    ASSERT_TRUE(store.remove(added.back().id).value());
    EXPECT_EQ(names(store.items()), (std::vector<std::string>{"b.txt", "d.txt", "c.txt"}));
    EXPECT_EQ(AtomicFile::read(shelfFile()).value(), NotchShelfFileCodec::encode(store.items()));

    // A file in another form (one line, lower-case ids) is read whole and rewritten in the
    // shelf's own.
    nlohmann::json other = nlohmann::json::array();
    for (auto record : nlohmann::json::parse(after)) {
        std::string id = record["id"];
        std::transform(id.begin(), id.end(), id.begin(),
                       [](char digit) { return static_cast<char>(std::tolower(static_cast<unsigned char>(digit))); });
        record["id"] = id;
        other.push_back(record);
    }
    ASSERT_TRUE(AtomicFile::write(shelfFile(), other.dump()));
    const auto reread = NotchRuriDazevStore(shelfFile()).add({url("e.txt")}, now).value();
    EXPECT_EQ(names(reread), (std::vector<std::string>{"e.txt", "d.txt", "c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(std::vector(reread.begin() + 1, reread.end()), added);
    EXPECT_EQ(AtomicFile::read(shelfFile()).value(), NotchShelfFileCodec::encode(reread));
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

// Writers that reach one shelf by two names, its own path and a link to it (as dotfile managers
// make them), share one lock.
TEST_F(ShelfTest, writersThroughALinkAndItsTargetKeepEveryItem) {
    const auto target = folder / "dotfiles/shelf.json";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::create_directories(shelfFile().parent_path());
    std::filesystem::create_symlink("../../dotfiles/shelf.json", shelfFile());
    constexpr int writersPerName = 3;
    constexpr int addsPerWriter = 30;
    auto writer = [this](const std::filesystem::path& file, const std::string& prefix) {
        NotchRuriDazevStore store(file);
        for (int index = 0; index < addsPerWriter; ++index) {
            ASSERT_TRUE(store.add({url(prefix + std::to_string(index))}, now));
        }
    };
    auto done = std::async(std::launch::async, [&] {
        std::vector<std::thread> writers;
        for (int index = 0; index < writersPerName; ++index) {
            writers.emplace_back(writer, shelfFile(), "link-" + std::to_string(index) + "-");
            writers.emplace_back(writer, target, "target-" + std::to_string(index) + "-");
        }
        for (auto& thread : writers) {
            thread.join();
        }
    });
    ASSERT_EQ(done.wait_for(seconds(60)), std::future_status::ready);
    EXPECT_EQ(NotchRuriDazevStore::read(target).items.size(), std::size_t{2 * writersPerName * addsPerWriter});
    EXPECT_TRUE(std::filesystem::is_symlink(shelfFile()));
}

// Records that do not decode (a damaged one, a newer format's) are left out of the shelf, and
// the file is kept whole as a backup before the first write drops them; a warning says how many.
TEST_F(ShelfTest, recordsThatDoNotDecodeAreKeptInABackupWithAWarning) {
    struct Case {
        const char* fixture;
        std::vector<std::string> decoded;
    };
    for (const Case& c :
         {Case{"one-bad-record.json", {"good.txt", "fraction.txt"}}, Case{"newer-format-record.json", {"good.txt"}}}) {
        SCOPED_TRACE(c.fixture);
        TemporaryDirectory scratch;
        const auto file = scratch / "shelf.json";
        const auto original = fixture(c.fixture);
        ASSERT_TRUE(AtomicFile::write(file, original));
        const auto read = NotchRuriDazevStore::read(file);
        EXPECT_EQ(read.state, NotchShelfFileState::loaded);
        EXPECT_EQ(read.skippedRecords, 1u);
        EXPECT_EQ(names(read.items), c.decoded);

        std::vector<std::string> warnings;
        NotchRuriDazevStore store(file, {.warn = [&](const std::string& message) { warnings.push_back(message); }});
        EXPECT_EQ(names(store.items()), c.decoded);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], file.string() + ": 1 record(s) do not decode and are left out; a copy of the file is "
                                               "kept before the next change");
        EXPECT_EQ(store.add({url("new.txt")}, now).value().size(), c.decoded.size() + 1);
        const auto backups = AtomicFile::backups(file);
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(AtomicFile::read(backups[0]).value(), original);
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_EQ(warnings[1], "1 record(s) of " + file.string() + " do not decode; the file was kept as " +
                                   backups[0].string() + " before it was rewritten");

        // The rewritten file is whole again: the next change keeps no further copy.
        ASSERT_TRUE(store.add({url("newer.txt")}, now));
        EXPECT_EQ(AtomicFile::backups(file).size(), 1u);
        EXPECT_EQ(warnings.size(), 2u);
    }
}

TEST_F(ShelfTest, aFileThatIsNotJsonIsKeptBeforeItIsOverwritten) {
    const std::string damaged = fixture("truncated.json");
    ASSERT_TRUE(AtomicFile::write(shelfFile(), damaged));
    NotchRuriDazevStore store(shelfFile());
    EXPECT_TRUE(store.items().empty());
    EXPECT_EQ(store.condition().state, NotchShelfFileState::notJson);
    EXPECT_EQ(AtomicFile::read(shelfFile()).value(), damaged);

    EXPECT_EQ(names(store.add({url("new.txt")}, now).value()), (std::vector<std::string>{"new.txt"}));
    ASSERT_EQ(AtomicFile::backups(shelfFile()).size(), 1u);
    EXPECT_EQ(AtomicFile::read(AtomicFile::backups(shelfFile()).front()).value(), damaged);
    EXPECT_EQ(NotchRuriDazevStore::read(shelfFile()).items.size(), 1u);
    EXPECT_EQ(store.condition().state, NotchShelfFileState::loaded);
}

// A shelf file that exists but cannot be read is never written over, whatever the change: it
// fails naming the file and why, the file stays as it was, and memory holds the change.
TEST_F(ShelfTest, aFileThatCannotBeReadIsNeverOverwritten) {
    const auto cases = testing_support::unusableFiles(NotchRuriDazevStore::maximumFileSize, "16 MiB");
    using Change = std::function<bool(NotchRuriDazevStore&)>;
    const std::vector<std::pair<const char*, Change>> changes{
        {"add", [&](auto& store) { return store.add({url("new.txt")}, now).hasValue(); }},
        {"remove", [](auto& store) { return store.remove(platform::Uuid::random()).hasValue(); }},
        {"clear", [](auto& store) { return store.clearAll().hasValue(); }},
        {"prune", [](auto& store) { return store.prune(now, 24, true).hasValue(); }},
    };
    for (const auto& c : cases) {
        for (const auto& [changeName, change] : changes) {
            SCOPED_TRACE(c.name + "/" + changeName);
            TemporaryDirectory scratch;
            const auto file = scratch / "shelf.json";
            c.make(file);
            std::vector<std::string> warnings;
            NotchRuriDazevStore store(file, {.warn = [&](const std::string& message) { warnings.push_back(message); }});
            EXPECT_FALSE(testing_support::withinDeadline(2s, [&] { return change(store); }));
            EXPECT_EQ(store.condition().state, NotchShelfFileState::unreadable);
            EXPECT_TRUE(warnings.empty());
            EXPECT_TRUE(AtomicFile::backups(file).empty());
            // Only a regular file gets a lock file beside it; nothing else is made.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}),
                      c.name == "tooLarge" ? 2 : 1);
            if (std::string(changeName) == "add") {
                EXPECT_EQ(names(store.items()), (std::vector<std::string>{"new.txt"}));
                const auto error = store.add({url("new.txt")}, now).error();
                EXPECT_EQ(error.message, file.string() + " " + c.reason + "; it is left unchanged");
            }
        }
    }
}

TEST_F(ShelfTest, aModeZeroShelfKeepsItsItems) {
    writeFile(folder / "a.txt", 1);
    NotchRuriDazevStore(shelfFile()).add({url("a.txt"), url("b.txt"), url("c.txt")}, now).value();
    const auto before = AtomicFile::read(shelfFile()).value();
    ::chmod(shelfFile().c_str(), 0);
    // Only the shelf itself is closed to the other user.
    ::chmod((folder / "data").c_str(), 0777);
    ::chmod((folder / "data/DovuNotch").c_str(), 0777);
    ::chmod((shelfFile().string() + ".lock").c_str(), 0666);
    EXPECT_TRUE(testing_support::asUnprivilegedUser(folder.path(), [&] {
        NotchRuriDazevStore store(shelfFile());
        const auto added = store.add({url("new.txt")}, now);
        return !added && added.error().message ==
                             "cannot read " + shelfFile().string() + ": Permission denied; it is left unchanged";
    }));
    EXPECT_EQ(AtomicFile::read(shelfFile()).value(), before);
}

// A shelf that would not read back within the reader's cap is refused with the old file kept;
// one that fills the cap exactly is saved and reads back whole.
TEST_F(ShelfTest, aShelfIsSavedUpToTheReadCapAndRefusedPastIt) {
    const NotchShelfItem fresh(platform::Uuid::random(), url("new.txt"), std::nullopt, 0, now, false);
    // The folder's name is written once, in the URL, so each byte of it is one byte of the file.
    const auto staged = [&](std::size_t folderLength) {
        return NotchShelfItem(platform::Uuid::random(), url(std::string(folderLength, 'd') + "/old.txt"), std::nullopt,
                              0, now, false);
    };
    const auto shortest = NotchShelfFileCodec::encode({fresh, staged(1)}).size();
    for (const std::size_t overCap : {0, 1}) {
        SCOPED_TRACE(overCap);
        const auto old = staged(1 + NotchRuriDazevStore::maximumFileSize - shortest + overCap);
        ASSERT_TRUE(AtomicFile::write(shelfFile(), NotchShelfFileCodec::encode({old})));
        const auto before = AtomicFile::read(shelfFile(), {NotchRuriDazevStore::maximumFileSize}).value();
        NotchRuriDazevStore store(shelfFile());
        const auto added = store.add({url("new.txt")}, now);
        if (overCap == 0) {
            ASSERT_TRUE(added) << added.error().message;
            const auto saved = NotchRuriDazevStore::read(shelfFile());
            EXPECT_EQ(saved.state, NotchShelfFileState::loaded);
            EXPECT_EQ(names(saved.items), (std::vector<std::string>{"new.txt", "old.txt"}));
            EXPECT_EQ(std::filesystem::file_size(shelfFile()), NotchRuriDazevStore::maximumFileSize);
        } else {
            ASSERT_FALSE(added);
            EXPECT_EQ(added.error().code, "tooLarge");
            EXPECT_EQ(added.error().message,
                      "2 shelf items are too many to save: " + shelfFile().string() + " would be " +
                          std::to_string(NotchRuriDazevStore::maximumFileSize + 1) +
                          " bytes, larger than the 16 MiB it can be read back at; it is left unchanged");
            EXPECT_EQ(AtomicFile::read(shelfFile(), {NotchRuriDazevStore::maximumFileSize}).value(), before);
        }
    }
}

TEST_F(ShelfTest, aSymlinkedShelfIsWrittenThroughItsLink) {
    std::filesystem::create_directories(folder / "synced");
    std::filesystem::create_directories(shelfFile().parent_path());
    const auto target = folder / "synced/shelf.json";
    ASSERT_TRUE(AtomicFile::write(target, "[]"));
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, shelfFile());
    NotchRuriDazevStore store(shelfFile());
    ASSERT_TRUE(store.add({url("a.txt")}, now));
    EXPECT_TRUE(std::filesystem::is_symlink(shelfFile()));
    EXPECT_EQ(names(NotchRuriDazevStore::read(target).items), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(std::filesystem::status(target).permissions(), static_cast<std::filesystem::perms>(0640));
}

// Linux allows any bytes in a name: one that is not UTF-8 is staged, kept exactly in its
// percent-encoded URL, written as valid JSON and read back whole.
TEST_F(ShelfTest, aNameThatIsNotUtf8IsStagedAndKeptExactly) {
    const std::string name = "caf\xE9-\xFF.txt";
    writeFile(folder / name, 4);
    NotchRuriDazevStore store(shelfFile());
    const auto added = store.add({url(name)}, now);
    ASSERT_TRUE(added) << added.error().message;
    ASSERT_EQ(added->size(), 1u);
    EXPECT_EQ(added->front().fileName, name);
    EXPECT_EQ(added->front().byteSize, 4);

    const auto written = nlohmann::json::parse(AtomicFile::read(shelfFile()).value());
    EXPECT_EQ(written[0]["fileName"], "caf\uFFFD-\uFFFD.txt");
    EXPECT_TRUE(written[0]["url"].get<std::string>().ends_with("/caf%E9-%FF.txt"));

    const auto reread = NotchRuriDazevStore(shelfFile()).items();
    ASSERT_EQ(reread.size(), 1u);
    EXPECT_EQ(reread[0].fileName, name);
    EXPECT_EQ(reread[0].path(), folder / name);
}

// However the batch runs, one add stages it exactly as adding its files one at a time would.
TEST_F(ShelfTest, aBatchEndsAsOneByOneStagingWould) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> batch;
    };
    const std::vector<Case> cases{
        {"newFiles", {"a"}, {"b", "c"}},
        {"restagedFile", {"a", "b", "c"}, {"b"}},
        {"duplicatesInTheBatch", {"c", "a"}, {"a", "b", "a", "b", "d"}},
        {"everythingAgain", {"a", "b", "c"}, {"c", "b", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory one;
        TemporaryDirectory each;
        NotchRuriDazevStore batched(one / "shelf.json");
        NotchRuriDazevStore single(each / "shelf.json");
        for (auto position = c.before.rbegin(); position != c.before.rend(); ++position) {
            ASSERT_TRUE(batched.add({url(*position)}, now - seconds(60)));
        }
        ASSERT_TRUE(AtomicFile::write(each / "shelf.json", AtomicFile::read(one / "shelf.json").value()));
        std::vector<std::string> urls;
        for (const auto& name : c.batch) {
            urls.push_back(url(name));
            ASSERT_TRUE(single.add({url(name)}, now));
        }
        const auto together = batched.add(urls, now).value();
        const auto oneByOne = single.reload();
        EXPECT_EQ(names(together), names(oneByOne));
        ASSERT_EQ(together.size(), oneByOne.size());
        for (std::size_t index = 0; index < together.size(); ++index) {
            // Items that were on the shelf keep their identity either way.
            if (std::find(c.before.begin(), c.before.end(), together[index].fileName) != c.before.end()) {
                EXPECT_EQ(together[index].id, oneByOne[index].id) << together[index].fileName;
            }
            EXPECT_EQ(together[index].addedAt, oneByOne[index].addedAt);
        }
    }
}

// An expiry too long for the clock never wraps around into "everything is old".
TEST_F(ShelfTest, aHugeExpiryKeepsEveryItem) {
    for (const std::int64_t ttlHours :
         {std::int64_t{2'562'047}, std::int64_t{2'562'048}, std::int64_t{3'000'000}, INT64_MAX}) {
        SCOPED_TRACE(ttlHours);
        TemporaryDirectory scratch;
        NotchRuriDazevStore store(scratch / "shelf.json");
        ASSERT_TRUE(store.add({url("recent.txt")}, now - seconds(5)));
        ASSERT_TRUE(store.add({url("old.txt")}, now - hours(24 * 365 * 50)));
        EXPECT_EQ(store.prune(now, ttlHours, false).value(), 0u);
        EXPECT_EQ(store.items().size(), 2u);
    }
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
