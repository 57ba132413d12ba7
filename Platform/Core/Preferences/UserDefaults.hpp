#pragma once

#include "Platform/Core/Result.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

// The per-user, per-app preferences store: one JSON object of keys to values in a file under
// the config folder. The whole file is read once; reads are served from memory and never touch
// the disk, and every change is written back atomically. Thread-safe.
class UserDefaults {
public:
    // The largest file read; a change that would write a larger one is refused and not kept.
    static constexpr std::size_t maximumFileSize = 16 * 1024 * 1024;

    // Opens `file`. A missing file means no values; a file that does not parse is kept aside
    // (never overwritten) and the store starts empty.
    explicit UserDefaults(std::filesystem::path file);

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The process-wide store of the app's domain (see setStandardDomain), opened on first use.
    static std::shared_ptr<UserDefaults> standard();
    // Chooses the domain of the standard store, e.g. "com.ruvazevu.orvonotch"; a program calls
    // it once at start. Without it the domain is "com.ruvazevu." plus the executable's name.
    static void setStandardDomain(std::string domain);
    // Puts `replacement` in place of the standard store and returns the previous one (which may
    // be null when none was opened yet); tests hand in a store on a temporary file.
    static std::shared_ptr<UserDefaults> replaceStandard(std::shared_ptr<UserDefaults> replacement);
    // $XDG_CONFIG_HOME/Ruvazevu/<domain>.json.
    static std::filesystem::path standardFile(const std::string& domain);

    const std::filesystem::path& file() const { return m_file; }

    std::optional<nlohmann::json> value(const std::string& key) const;
    // The value under `key` when it is a string.
    std::optional<std::string> string(const std::string& key) const;
    bool contains(const std::string& key) const;

    // Stores the value in memory at once, then writes the file; a failed write is returned and
    // the value stays in memory for the rest of the run, unless the file would be too large to
    // read back ("tooLarge"), which leaves the store as it was.
    Result<void> set(const std::string& key, nlohmann::json value);
    Result<void> remove(const std::string& key);

private:
    Result<void> persistLocked() const;

    const std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    nlohmann::json m_values = nlohmann::json::object(); // Guarded by m_mutex.
    // Set when the file exists but could not be read: writing would replace what we never saw.
    bool m_readFailed = false;
};

} // namespace platform
