#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"

#include "DovuNotchCore/Services/NotchSettingsStore.hpp"
#include "DovuNotchCore/Services/NotchShelfArchiver.hpp"
#include "DovuNotchCore/Services/NotchShelfFileCodec.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Files/FileLock.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "Platform/Core/Time/SystemTimeRange.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace notch {
namespace {

struct Inspection {
    std::int64_t byteSize = 0;
    bool isDirectory = false;
};

// Sizes of the first `maxEntries` visible entries directly inside the folder; sub-folders and
// entries without a readable size add nothing.
std::int64_t shallowDirectorySize(const std::filesystem::path& folder, std::size_t maxEntries) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    std::int64_t total = 0;
    std::size_t counted = 0;
    for (const auto& entry : entries) {
        if (entry.path().filename().string().starts_with('.')) {
            continue;
        }
        if (counted++ == maxEntries) {
            break;
        }
        std::error_code sizeError;
        if (entry.is_regular_file(sizeError)) {
            const auto size = entry.file_size(sizeError);
            if (!sizeError) {
                total += static_cast<std::int64_t>(size);
            }
        }
    }
    return total;
}

Inspection inspect(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        return {};
    }
    if (std::filesystem::is_directory(status)) {
        return {shallowDirectorySize(path, NotchRuriDazevStore::folderSizeEntryLimit), true};
    }
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(path, error);
        return {error ? 0 : static_cast<std::int64_t>(size), false};
    }
    return {};
}

// The path of a file URL as the shelf compares it: standardized, without a trailing slash.
// The path of a file URL as the shelf compares it (standardized, without a trailing slash),
// written as its standard URL.
std::string standardKey(std::string_view url) {
    const auto path = platform::FileUrl::toPathText(url);
    if (!path) {
        return std::string(url);
    }
    std::string key = std::filesystem::path(*path).lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') {
        key.pop_back();
    }
    return platform::FileUrl::fromPath(key);
}

// The merge's key of a URL: a standard URL (what the shelf writes) stands for its path as it
// is, and costs nothing; any other is standardized into `owned`.
std::string_view identityKey(const std::string& url, std::deque<std::string>& owned) {
    if (platform::FileUrl::isStandard(url)) {
        return url;
    }
    return owned.emplace_back(standardKey(url));
}

bool exists(const NotchShelfItem& item) {
    const auto path = item.path();
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}

// Erases the items whose index `drop` picks, together with their records; how many.
template <typename Drop>
std::size_t eraseItemsIf(std::vector<NotchShelfItem>& items, std::vector<std::string_view>& writtenRecords,
                         const Drop& drop) {
    std::size_t kept = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (drop(index)) {
            continue;
        }
        if (kept != index) {
            items[kept] = std::move(items[index]);
            writtenRecords[kept] = writtenRecords[index];
        }
        ++kept;
    }
    const std::size_t dropped = items.size() - kept;
    items.resize(kept);
    writtenRecords.resize(kept);
    return dropped;
}

std::vector<NotchShelfItem> existing(const std::vector<NotchShelfItem>& items) {
    std::vector<NotchShelfItem> kept;
    std::copy_if(items.begin(), items.end(), std::back_inserter(kept), exists);
    return kept;
}

struct FileReading {
    NotchShelfFileRead read;
    // What the file held, to keep a copy of when it is damaged; held apart so that the records
    // stay where they point.
    std::unique_ptr<const std::string> contents;
    std::vector<std::string_view> writtenRecords; // beside read.items, views into contents
};

FileReading readFile(const std::filesystem::path& file) {
    FileReading reading;
    auto& result = reading.read;
    auto contents = platform::AtomicFile::read(file, {NotchRuriDazevStore::maximumFileSize});
    if (!contents) {
        const bool missing = contents.error().code == "notFound";
        result.state = missing ? NotchShelfFileState::missing : NotchShelfFileState::unreadable;
        result.problem = missing ? std::string() : contents.error().message;
        return reading;
    }
    reading.contents = std::make_unique<const std::string>(std::move(*contents));
    auto decoded = NotchShelfFileCodec::decode(*reading.contents);
    if (!decoded) {
        result.state = NotchShelfFileState::notJson;
        result.problem = file.string() + " is not a JSON array";
        return reading;
    }
    result.state = NotchShelfFileState::loaded;
    result.items = std::move(decoded->items);
    result.skippedRecords = decoded->skippedRecords;
    reading.writtenRecords = std::move(decoded->writtenRecords);
    if (result.skippedRecords > 0) {
        result.problem = "skipped a record of " + file.string() + ": " + decoded->lastProblem;
    }
    return reading;
}

// What the user is told about a damaged file when it is read.
std::optional<std::string> readWarning(const std::filesystem::path& file, const NotchShelfFileCondition& condition) {
    switch (condition.state) {
    case NotchShelfFileState::loaded:
        if (condition.skippedRecords > 0) {
            return file.string() + ": " + std::to_string(condition.skippedRecords) +
                   " record(s) do not decode and are left out; a copy of the file is kept before the next change";
        }
        return std::nullopt;
    case NotchShelfFileState::missing:
        return std::nullopt;
    case NotchShelfFileState::unreadable:
        return condition.problem + "; it reads as an empty shelf";
    case NotchShelfFileState::notJson:
        return condition.problem + "; it reads as an empty shelf and a copy of it is kept before the next change";
    }
    return std::nullopt;
}

// A maximum age that no representable time difference exceeds is no expiry at all.
std::optional<platform::SystemTime::duration> expiryAge(std::int64_t ttlHours) {
    using Duration = platform::SystemTime::duration;
    const auto largestHours = std::chrono::duration_cast<std::chrono::hours>(Duration::max()).count();
    if (ttlHours <= 0 || ttlHours >= largestHours) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<Duration>(std::chrono::hours(ttlHours));
}

} // namespace

NotchRuriDazevStore::NotchRuriDazevStore(std::optional<std::filesystem::path> file, NotchShelfDesktop desktop)
    : m_file(file ? std::move(*file) : NotchSettingsStore::dataDirectory() / "shelf.json"),
      m_desktop(std::move(desktop)) {}

NotchShelfFileRead NotchRuriDazevStore::read(const std::filesystem::path& file) {
    return readFile(file).read;
}

void NotchRuriDazevStore::warn(const std::string& message) const {
    if (m_desktop.warn) {
        m_desktop.warn(message);
    }
}

void NotchRuriDazevStore::noteRead(const NotchShelfFileCondition& condition) const {
    if (m_condition == condition) {
        return;
    }
    m_condition = condition;
    if (const auto message = readWarning(m_file, condition)) {
        warn(*message);
    }
}

std::vector<NotchShelfItem> NotchRuriDazevStore::items() const {
    {
        std::lock_guard lock(m_mutex);
        if (m_loaded) {
            return m_items;
        }
    }
    auto fresh = read(m_file);
    std::lock_guard lock(m_mutex);
    if (!m_loaded) {
        m_items = std::move(fresh.items);
        m_loaded = true;
        noteRead(fresh);
    }
    return m_items;
}

NotchShelfFileCondition NotchRuriDazevStore::condition() const {
    std::lock_guard lock(m_mutex);
    return m_condition.value_or(NotchShelfFileCondition{});
}

std::vector<NotchShelfItem> NotchRuriDazevStore::reload() {
    auto fresh = read(m_file);
    std::lock_guard lock(m_mutex);
    m_items = fresh.items;
    m_loaded = true;
    noteRead(fresh);
    return m_items;
}

platform::Result<void> NotchRuriDazevStore::change(const Change& apply) {
    std::lock_guard lock(m_mutex);
    m_loaded = true;
    auto fileLock = platform::FileLock::acquireFor(m_file);
    // What is no regular file gets no lock, and is refused as unreadable below.
    // Where the file is not written, the shelf in memory takes the change all the same.
    const auto applyInMemory = [&] {
        std::vector<std::string_view> noRecords(m_items.size());
        apply(m_items, noRecords);
    };
    if (!fileLock && fileLock.error().code != "notRegular") {
        applyInMemory();
        return fileLock.error();
    }
    auto current = readFile(m_file);
    std::optional<std::string> damage;
    switch (current.read.state) {
    case NotchShelfFileState::loaded:
        if (current.read.skippedRecords > 0) {
            damage =
                std::to_string(current.read.skippedRecords) + " record(s) of " + m_file.string() + " do not decode";
        }
        break;
    case NotchShelfFileState::missing:
        break;
    case NotchShelfFileState::unreadable:
        // What the file holds is unknown, so it is not ours to replace; the app goes on from
        // what it holds in memory.
        m_condition = current.read;
        applyInMemory();
        return platform::makeError("unreadable", current.read.problem + "; it is left unchanged");
    case NotchShelfFileState::notJson:
        damage = current.read.problem;
        break;
    }
    auto shelf = std::move(current.read.items);
    auto& writtenRecords = current.writtenRecords;
    writtenRecords.resize(shelf.size());
    const bool changed = apply(shelf, writtenRecords);
    const auto text = changed ? NotchShelfFileCodec::encode(shelf, writtenRecords,
                                                            current.contents ? *current.contents : std::string_view())
                              : NotchShelfFileText();
    m_items = std::move(shelf);
    if (!changed) {
        noteRead(current.read);
        return {};
    }
    // A file over the read cap would read as an empty shelf from then on.
    if (auto fits = platform::AtomicFile::fitsWithin(m_file, text.size(), {maximumFileSize}); !fits) {
        return platform::makeError("tooLarge", std::to_string(m_items.size()) +
                                                   " shelf items are too many to save: " + fits.error().message);
    }
    if (damage) {
        auto kept = platform::AtomicFile::keepCopy(m_file, *current.contents);
        if (!kept) {
            return platform::makeError("io", *damage + " and no copy of it could be kept (" + kept.error().message +
                                                 "); it is left unchanged");
        }
        warn(*damage + "; the file was kept as " + kept->string() + " before it was rewritten");
    }
    if (auto written = platform::AtomicFile::write(m_file, text.pieces()); !written) {
        return written;
    }
    // Written: what the file holds now is exactly the shelf.
    m_condition = NotchShelfFileCondition{NotchShelfFileState::loaded, 0, {}};
    return {};
}

platform::Result<std::vector<NotchShelfItem>> NotchRuriDazevStore::add(const std::vector<std::string>& urls,
                                                                       platform::SystemTime now) {
    struct Staged {
        std::string url;
        std::string_view key;
    };
    std::deque<std::string> batchKeys;
    std::vector<Staged> batch;
    batch.reserve(urls.size());
    for (const auto& url : urls) {
        if (const auto path = platform::FileUrl::toPath(url)) {
            batch.push_back({platform::FileUrl::fromPath(path->lexically_normal()), {}});
        }
    }
    for (auto& staged : batch) {
        staged.key = identityKey(staged.url, batchKeys);
    }
    if (batch.empty()) {
        return items();
    }
    auto saved = change([&](std::vector<NotchShelfItem>& shelf, std::vector<std::string_view>& writtenRecords) {
        // Staging the batch one by one at the front leaves its last occurrence of each path
        // first, each taking the identity of the first item of that path already on the shelf.
        std::unordered_map<std::string_view, std::size_t> lastInBatch;
        lastInBatch.reserve(batch.size());
        // The lengths of the batch's keys: a key of another length is no match, without hashing it.
        std::vector<bool> batchKeyLengths;
        for (std::size_t index = 0; index < batch.size(); ++index) {
            const auto key = batch[index].key;
            lastInBatch[key] = index;
            batchKeyLengths.resize(std::max(batchKeyLengths.size(), key.size() + 1));
            batchKeyLengths[key.size()] = true;
        }
        // Only the batch's paths are looked for, so the index stays the size of the batch.
        std::deque<std::string> shelfKeys;
        std::unordered_map<std::string_view, std::size_t> firstOnShelf;
        for (std::size_t index = 0; index < shelf.size(); ++index) {
            // A record written back as it is has a standard URL.
            const auto key = writtenRecords[index].empty() ? identityKey(shelf[index].url, shelfKeys)
                                                           : std::string_view(shelf[index].url);
            if (key.size() >= batchKeyLengths.size() || !batchKeyLengths[key.size()]) {
                continue;
            }
            if (const auto staged = lastInBatch.find(key); staged != lastInBatch.end()) {
                firstOnShelf.try_emplace(staged->first, index);
            }
        }
        std::vector<bool> restaged(shelf.size(), false);
        std::vector<NotchShelfItem> fronts;
        fronts.reserve(lastInBatch.size());
        for (std::size_t index = batch.size(); index-- > 0;) {
            const auto& staged = batch[index];
            if (lastInBatch[staged.key] != index) {
                continue;
            }
            platform::Uuid id = platform::Uuid::random();
            if (const auto same = firstOnShelf.find(staged.key); same != firstOnShelf.end()) {
                id = shelf[same->second].id;
                restaged[same->second] = true;
            }
            const auto inspection = inspect(*platform::FileUrl::toPath(staged.url));
            fronts.emplace_back(id, staged.url, std::nullopt, inspection.byteSize, now, inspection.isDirectory);
        }
        // In place: the shelf read holds room for a few more items, so a large one is not copied.
        eraseItemsIf(shelf, writtenRecords, [&](std::size_t index) { return restaged[index]; });
        shelf.insert(shelf.begin(), std::make_move_iterator(fronts.begin()), std::make_move_iterator(fronts.end()));
        writtenRecords.insert(writtenRecords.begin(), fronts.size(), std::string_view());
        return true;
    });
    if (!saved) {
        return saved.error();
    }
    return items();
}

platform::Result<bool> NotchRuriDazevStore::remove(const platform::Uuid& id) {
    bool removed = false;
    auto saved = change([&](std::vector<NotchShelfItem>& shelf, std::vector<std::string_view>& writtenRecords) {
        removed = eraseItemsIf(shelf, writtenRecords, [&](std::size_t index) { return shelf[index].id == id; }) > 0;
        return removed;
    });
    if (!saved) {
        return saved.error();
    }
    return removed;
}

platform::Result<void> NotchRuriDazevStore::clearAll() {
    return change([](std::vector<NotchShelfItem>& shelf, std::vector<std::string_view>& writtenRecords) {
        shelf.clear();
        writtenRecords.clear();
        return true;
    });
}

platform::Result<std::size_t> NotchRuriDazevStore::prune(platform::SystemTime now, std::int64_t ttlHours,
                                                         bool removeMissingFiles) {
    std::size_t dropped = 0;
    const auto maximumAge = expiryAge(ttlHours);
    auto saved = change([&](std::vector<NotchShelfItem>& shelf, std::vector<std::string_view>& writtenRecords) {
        dropped = eraseItemsIf(shelf, writtenRecords, [&](std::size_t index) {
            const auto& item = shelf[index];
            // Items from 1677 and now lie further apart than the clock counts.
            const bool expired = maximumAge && now > item.addedAt &&
                                 platform::SystemTimeRange::saturatingDifference(now, item.addedAt) > *maximumAge;
            return expired || (removeMissingFiles && !exists(item));
        });
        return dropped > 0;
    });
    if (!saved) {
        return saved.error();
    }
    return dropped;
}

std::size_t NotchRuriDazevStore::copyToClipboard(const std::optional<std::vector<NotchShelfItem>>& selection) {
    const auto kept = existing(selection ? *selection : items());
    if (kept.empty() || !m_desktop.clipboard) {
        return 0;
    }
    std::vector<std::string> urls;
    for (const auto& item : kept) {
        urls.push_back(item.url);
    }
    return m_desktop.clipboard->setFileUrls(urls) ? kept.size() : 0;
}

void NotchRuriDazevStore::reveal(const NotchShelfItem& item) {
    if (m_desktop.revealer && exists(item)) {
        m_desktop.revealer->reveal(*item.path());
    }
}

// The archive's work needs nothing of the store once the selection is taken, so a background
// run never reaches back into a store that may be gone by then.
static platform::Result<std::filesystem::path, NotchShelfArchiveError>
archiveSelection(const std::vector<NotchShelfItem>& chosen, const std::filesystem::path& archiver,
                 const std::optional<std::filesystem::path>& destination) {
    if (chosen.empty()) {
        return NotchShelfArchiveError::emptySelection();
    }
    const auto kept = existing(chosen);
    if (kept.empty()) {
        return NotchShelfArchiveError::noExistingFiles();
    }
    return NotchShelfArchiver(archiver).archive(kept, destination.value_or(NotchShelfArchiver::defaultDestination()));
}

platform::Result<std::filesystem::path, NotchShelfArchiveError>
NotchRuriDazevStore::createZipArchive(const std::optional<std::vector<NotchShelfItem>>& selection,
                                      const std::optional<std::filesystem::path>& destination) const {
    return archiveSelection(selection ? *selection : items(), m_desktop.archiver, destination);
}

void NotchRuriDazevStore::createZipArchive(
    const std::optional<std::vector<NotchShelfItem>>& selection,
    const std::optional<std::filesystem::path>& destination, platform::BackgroundExecutor& background,
    platform::MainQueue& main,
    std::function<void(platform::Result<std::filesystem::path, NotchShelfArchiveError>)> done) const {
    // The selection is taken now, on the caller's thread, as the shelf stands.
    auto chosen = selection ? *selection : items();
    background.post(
        [chosen = std::move(chosen), archiver = m_desktop.archiver, destination, &main, done = std::move(done)] {
            auto result = archiveSelection(chosen, archiver, destination);
            main.post([result = std::move(result), done] { done(result); });
        });
}

} // namespace notch
