#pragma once

#include "Platform/Core/Bookmarks/FileBookmarks.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/Core/Result.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// Keeps access to folders and files the user picked once, across launches: one bookmark per
// normalised path in the user defaults (an object of path to base64 bookmark bytes under one
// storage key), refreshed when the item has moved, plus the access scopes this store holds
// open. May be used from any thread; the lock is never held while bookmarks are made or
// resolved or scopes opened or closed.
class DovuSecurityBookmarkStore {
public:
    DovuSecurityBookmarkStore(std::string storageKey, std::shared_ptr<platform::UserDefaults> defaults,
                              platform::FileBookmarks& bookmarks);

    // A security-scoped bookmark, else a plain one; when both are refused, the second refusal
    // is returned and nothing is stored.
    platform::Result<void> saveBookmark(const std::filesystem::path& url);
    bool hasBookmark(const std::string& path) const;
    // Ascending.
    std::vector<std::string> savedPaths() const;
    std::optional<std::filesystem::path> resolveBookmark(const std::string& path);
    // Sorted by path; entries that do not resolve are left out (and stay stored).
    std::vector<std::filesystem::path> resolveAllBookmarks();

    // Opens the bookmarked item's scope once per path; a second start returns the open one.
    // A refused scope still returns the item, unrecorded.
    std::optional<std::filesystem::path> startAccessing(const std::string& path);
    std::vector<std::filesystem::path> startAccessingAllSavedBookmarks();
    void stopAccessing(const std::string& path);
    void stopAccessingAll();
    // Closes the path's scope, then removes the entry under the path as given and under its
    // normalised form.
    void removeBookmark(const std::string& path);

    // Runs `body` inside the item's scope, closing it afterwards (also when `body` throws) when
    // it was opened; the stored bookmarks and the open scopes are not touched.
    template <typename Body>
    auto withScopedAccess(const std::filesystem::path& url, Body&& body) -> decltype(body()) {
        const ScopeCloser closer{m_bookmarks, url, m_bookmarks.startAccessing(url)};
        return body();
    }

private:
    struct ScopeCloser {
        platform::FileBookmarks& bookmarks;
        const std::filesystem::path& url;
        bool opened;
        ~ScopeCloser() {
            if (opened) {
                bookmarks.stopAccessing(url);
            }
        }
    };

    // Guarded by m_mutex (the defaults value is read and written only under it). A stored value
    // counts only as a whole: anything but an object of base64 strings reads as empty.
    std::map<std::string, std::string> readLocked() const;
    void writeLocked(const std::map<std::string, std::string>& entries);
    platform::Result<std::string> makeBookmark(const std::filesystem::path& standardized);
    std::optional<std::filesystem::path> resolveWithRefresh(const std::string& bookmark);
    void openScope(const std::string& key, const std::filesystem::path& url);

    std::string m_storageKey;
    std::shared_ptr<platform::UserDefaults> m_defaults;
    platform::FileBookmarks& m_bookmarks;
    mutable std::mutex m_mutex;
    std::map<std::string, std::filesystem::path> m_activeScopedURLs; // Guarded by m_mutex.
};

} // namespace dovu
