#include "fuzz/FuzzTargets.hpp"

#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"
#include "DovuNotchCore/Services/NotchShelfFileCodec.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "Platform/Core/Time/IsoDate.hpp"
#include "Platform/Core/Time/SystemTimeRange.hpp"
#include "fuzz/FuzzSupport.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

namespace fuzzing {

// shelf.json as the app, the command-line tool or anyone else left it, merged with new drops
// and pruned; or, when the first byte is odd, an empty shelf given the URLs of the following
// lines, as files dropped on the island or named to `orvonotch-cli shelf add` arrive. When the
// first byte has its second bit, the first line is the settings' shelfTTLHours.
void fuzzShelfFile(std::string_view data) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ignored)) {
        if (entry.path().filename().string().starts_with("shelf.json.")) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
    FuzzInput input(data);
    const auto mode = input.byte();
    const bool dropsOnly = mode & 1;
    std::int64_t ttlHours = 24;
    if (mode & 2) {
        const auto line = input.line();
        std::from_chars(line.data(), line.data() + line.size(), ttlHours);
    }
    const auto file = scratchFile("shelf.json", dropsOnly ? std::string_view("[]") : input.rest());
    (void)notch::NotchRuriDazevStore::read(file);

    notch::NotchRuriDazevStore store(file);
    std::vector<std::string> urls;
    if (dropsOnly) {
        while (!input.empty()) {
            urls.emplace_back(input.line());
        }
    } else {
        // The first item dropped again merges with itself; the others keep their dates.
        if (const auto shelf = store.items(); !shelf.empty()) {
            urls.push_back(shelf.front().url);
        }
        urls.push_back(platform::FileUrl::fromPath(scratchFolder() / "dropped.txt"));
    }
    const auto now = *platform::IsoDate::parse("2026-03-01T12:00:00Z");
    if (store.add(urls, now)) {
        // Records written back from the file they were read from read as the shelf.
        require(platform::AtomicFile::read(file, {notch::NotchRuriDazevStore::maximumFileSize}).valueOr("") ==
                    notch::NotchShelfFileCodec::encode(store.items()),
                "the file written holds exactly the shelf");
    }
    // Whatever the limit, an item staged less than an hour before is never old enough to go;
    // with a day's limit, one staged more than a year before always is.
    const auto pruneTime = now + std::chrono::minutes(30);
    // A file may give several items one id; the id and the date together tell them apart.
    using Stamp = std::pair<platform::Uuid, platform::SystemTime>;
    std::vector<Stamp> recent;
    std::vector<Stamp> ancient;
    for (const auto& item : store.items()) {
        const auto age = platform::SystemTimeRange::saturatingDifference(pruneTime, item.addedAt);
        if (age >= std::chrono::hours(0) && age < std::chrono::hours(1)) {
            recent.emplace_back(item.id, item.addedAt);
        } else if (age > std::chrono::hours(24 * 366)) {
            ancient.emplace_back(item.id, item.addedAt);
        }
    }
    if (!store.prune(pruneTime, ttlHours, false)) {
        return;
    }
    const auto kept = store.items();
    const auto isKept = [&kept](const Stamp& stamp) {
        return std::any_of(kept.begin(), kept.end(), [&stamp](const auto& item) {
            return item.id == stamp.first && item.addedAt == stamp.second;
        });
    };
    if (ttlHours >= 1) {
        require(std::all_of(recent.begin(), recent.end(), isKept), "pruning keeps an item staged within the hour");
    }
    if (ttlHours == 24) {
        require(std::none_of(ancient.begin(), ancient.end(), isKept), "pruning drops an item staged years before");
    }
}

} // namespace fuzzing
