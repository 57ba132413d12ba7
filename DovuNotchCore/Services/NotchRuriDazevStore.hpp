#pragma once

#include "DovuNotchCore/Models/NotchShelfItem.hpp"
#include "DovuNotchCore/Services/NotchShelfArchiveError.hpp"
#include "Platform/Core/Desktop/Clipboard.hpp"
#include "Platform/Core/Desktop/FileRevealer.hpp"
#include "Platform/Core/Result.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notch {

// How shelf.json read.
enum class NotchShelfFileState {
    loaded,     // an array; records that did not decode were skipped, and are copied aside before the next write
    missing,    // no file yet
    unreadable, // the file exists but could not be read (or is no regular file): never written over
    notJson,    // not a JSON array; copied aside before the next write
};

struct NotchShelfFileCondition {
    NotchShelfFileState state = NotchShelfFileState::missing;
    std::size_t skippedRecords = 0;
    std::string problem;

    bool operator==(const NotchShelfFileCondition&) const = default;
};

struct NotchShelfFileRead : NotchShelfFileCondition {
    std::vector<NotchShelfItem> items;
};

// What the shelf reaches outside its file. Each may be absent (the command-line tool has no
// clipboard).
struct NotchShelfDesktop {
    std::shared_ptr<platform::Clipboard> clipboard;
    std::shared_ptr<platform::FileRevealer> revealer;
    // Stands in for the platform's archiver: Info-ZIP's zip.
    std::filesystem::path archiver = "/usr/bin/zip";
    // Told, on the calling thread, when the file is damaged and when a copy of it is kept.
    std::function<void(const std::string& message)> warn;
};

// The drop shelf, newest first, mirrored into shelf.json. The app and the command-line tool
// share the file: every change locks shelf.json.lock beside the file the name leads to, re-reads
// the file, applies itself to what is there and writes atomically, so neither undoes the
// other's changes, whichever name of the file each was given.
class NotchRuriDazevStore {
public:
    static constexpr std::size_t folderSizeEntryLimit = 250;
    // Room for tens of thousands of items; a larger file is refused unread.
    static constexpr std::size_t maximumFileSize = 16 * 1024 * 1024;

    // shelf.json in the notch app's data folder when no file is given. Creates nothing, and
    // reads the file when the shelf is first asked for, so a command that changes it reads it
    // once.
    explicit NotchRuriDazevStore(std::optional<std::filesystem::path> file = std::nullopt,
                                 NotchShelfDesktop desktop = {});

    const std::filesystem::path& file() const { return m_file; }

    // Reads a shelf file, keeping every record that decodes.
    static NotchShelfFileRead read(const std::filesystem::path& file);

    std::vector<NotchShelfItem> items() const;
    // How the file read the last time the store read it (after items(), reload() or a change).
    NotchShelfFileCondition condition() const;
    // Re-reads the file (after another process changed it).
    std::vector<NotchShelfItem> reload();

    // Stages file URLs (other schemes are dropped): each goes to the front, keeping the identity
    // of an item with the same path. The new shelf, or why it could not be written (the shelf
    // in memory holds the change all the same). Linear in the shelf and the batch.
    platform::Result<std::vector<NotchShelfItem>> add(const std::vector<std::string>& urls, platform::SystemTime now);
    // Whether an item with that id was removed.
    platform::Result<bool> remove(const platform::Uuid& id);
    platform::Result<void> clearAll();
    // Drops items older than `ttlHours` (0 or less keeps all ages) and, when asked, items whose
    // file is gone; how many were dropped.
    platform::Result<std::size_t> prune(platform::SystemTime now, std::int64_t ttlHours, bool removeMissingFiles);

    // Main thread: puts the existing files (of `selection`, else of the whole shelf) on the
    // clipboard; how many. Leaves the clipboard alone when none exists.
    std::size_t copyToClipboard(const std::optional<std::vector<NotchShelfItem>>& selection = std::nullopt);
    void reveal(const NotchShelfItem& item);

    // Packs the existing files into <destination>/DovuNotch-Shelf-<yyyyMMdd-HHmmss>.zip (default
    // destination ~/Downloads). Blocks on the archiver: call it from a background thread.
    platform::Result<std::filesystem::path, NotchShelfArchiveError>
    createZipArchive(const std::optional<std::vector<NotchShelfItem>>& selection = std::nullopt,
                     const std::optional<std::filesystem::path>& destination = std::nullopt) const;
    // The same on `background`, the result handed to `done` on `main`.
    void
    createZipArchive(const std::optional<std::vector<NotchShelfItem>>& selection,
                     const std::optional<std::filesystem::path>& destination, platform::BackgroundExecutor& background,
                     platform::MainQueue& main,
                     std::function<void(platform::Result<std::filesystem::path, NotchShelfArchiveError>)> done) const;

private:
    // Returns whether it changed anything; nothing is written when it did not. Beside each item
    // lies the text of its record as read, written back as it is: a change keeps the two lists
    // side by side and leaves a new or changed item's text empty.
    using Change =
        std::function<bool(std::vector<NotchShelfItem>& items, std::vector<std::string_view>& writtenRecords)>;
    // Under both locks: the file's shelf, changed, written, then taken as the shelf in memory.
    platform::Result<void> change(const Change& apply);
    // Takes a read as the shelf's last one; warns when the file's condition changed. Called
    // with m_mutex held.
    void noteRead(const NotchShelfFileCondition& condition) const;
    void warn(const std::string& message) const;

    std::filesystem::path m_file;
    NotchShelfDesktop m_desktop;
    mutable std::mutex m_mutex;
    // Guarded by m_mutex.
    mutable std::vector<NotchShelfItem> m_items;
    mutable bool m_loaded = false;
    mutable std::optional<NotchShelfFileCondition> m_condition;
};

} // namespace notch
