#include "ViruVor/System/DovuSecurityBookmarkStore.hpp"

#include "ViruVor/System/DovuPermissionCenter.hpp"
#include "ViruVor/Utilities/DovuBase64.hpp"

#include <algorithm>

namespace dovu {
namespace {

std::string keyOf(const std::filesystem::path& url) {
    return DovuPermissionCenter::normalizedPath(url.string());
}

} // namespace

DovuSecurityBookmarkStore::DovuSecurityBookmarkStore(std::string storageKey,
                                                     std::shared_ptr<platform::UserDefaults> defaults,
                                                     platform::FileBookmarks& bookmarks)
    : m_storageKey(std::move(storageKey)), m_defaults(std::move(defaults)), m_bookmarks(bookmarks) {}

std::map<std::string, std::string> DovuSecurityBookmarkStore::readLocked() const {
    std::map<std::string, std::string> entries;
    const auto stored = m_defaults->value(m_storageKey);
    if (!stored || !stored->is_object()) {
        return entries;
    }
    for (const auto& [path, value] : stored->items()) {
        auto bytes = value.is_string() ? DovuBase64::decode(value.get<std::string>()) : std::nullopt;
        if (!bytes) {
            return {};
        }
        entries[path] = std::move(*bytes);
    }
    return entries;
}

void DovuSecurityBookmarkStore::writeLocked(const std::map<std::string, std::string>& entries) {
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [path, bytes] : entries) {
        stored[path] = DovuBase64::encode(bytes);
    }
    // A failed write keeps the map in memory for this run.
    [[maybe_unused]] const auto written = m_defaults->set(m_storageKey, std::move(stored));
}

platform::Result<std::string> DovuSecurityBookmarkStore::makeBookmark(const std::filesystem::path& standardized) {
    if (auto scoped = m_bookmarks.createBookmark(standardized, platform::BookmarkScope::securityScoped)) {
        return scoped;
    }
    return m_bookmarks.createBookmark(standardized, platform::BookmarkScope::plain);
}

platform::Result<void> DovuSecurityBookmarkStore::saveBookmark(const std::filesystem::path& url) {
    const std::string key = keyOf(url);
    auto bookmark = makeBookmark(key);
    if (!bookmark) {
        return bookmark.error();
    }
    std::lock_guard lock(m_mutex);
    auto entries = readLocked();
    entries[key] = std::move(bookmark.value());
    writeLocked(entries);
    return {};
}

bool DovuSecurityBookmarkStore::hasBookmark(const std::string& path) const {
    const std::string key = DovuPermissionCenter::normalizedPath(path);
    std::lock_guard lock(m_mutex);
    return readLocked().contains(key);
}

std::vector<std::string> DovuSecurityBookmarkStore::savedPaths() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : readLocked()) {
        paths.push_back(path);
    }
    return paths;
}

std::optional<std::filesystem::path> DovuSecurityBookmarkStore::resolveWithRefresh(const std::string& bookmark) {
    auto resolved = m_bookmarks.resolveBookmark(bookmark, platform::BookmarkScope::securityScoped);
    if (!resolved) {
        resolved = m_bookmarks.resolveBookmark(bookmark, platform::BookmarkScope::plain);
        if (!resolved) {
            return std::nullopt;
        }
    }
    if (resolved->isStale) {
        // The entry the old bookmark was found under stays: after a move both paths are kept.
        const std::string key = keyOf(resolved->path);
        if (auto fresh = makeBookmark(key)) {
            std::lock_guard lock(m_mutex);
            auto entries = readLocked();
            entries[key] = std::move(fresh.value());
            writeLocked(entries);
        }
    }
    return resolved->path;
}

std::optional<std::filesystem::path> DovuSecurityBookmarkStore::resolveBookmark(const std::string& path) {
    const std::string key = DovuPermissionCenter::normalizedPath(path);
    std::string bookmark;
    {
        std::lock_guard lock(m_mutex);
        const auto entries = readLocked();
        const auto found = entries.find(key);
        if (found == entries.end()) {
            return std::nullopt;
        }
        bookmark = found->second;
    }
    return resolveWithRefresh(bookmark);
}

std::vector<std::filesystem::path> DovuSecurityBookmarkStore::resolveAllBookmarks() {
    std::map<std::string, std::string> entries;
    {
        std::lock_guard lock(m_mutex);
        entries = readLocked();
    }
    std::vector<std::filesystem::path> resolved;
    for (const auto& [path, bookmark] : entries) {
        if (auto url = resolveWithRefresh(bookmark)) {
            resolved.push_back(std::move(*url));
        }
    }
    std::sort(resolved.begin(), resolved.end(),
              [](const auto& left, const auto& right) { return left.string() < right.string(); });
    return resolved;
}

void DovuSecurityBookmarkStore::openScope(const std::string& key, const std::filesystem::path& url) {
    if (m_bookmarks.startAccessing(url)) {
        std::lock_guard lock(m_mutex);
        m_activeScopedURLs[key] = url;
    }
}

std::optional<std::filesystem::path> DovuSecurityBookmarkStore::startAccessing(const std::string& path) {
    const std::string key = DovuPermissionCenter::normalizedPath(path);
    {
        std::lock_guard lock(m_mutex);
        if (const auto open = m_activeScopedURLs.find(key); open != m_activeScopedURLs.end()) {
            return open->second;
        }
    }
    auto url = resolveBookmark(key);
    if (url) {
        openScope(key, *url);
    }
    return url;
}

std::vector<std::filesystem::path> DovuSecurityBookmarkStore::startAccessingAllSavedBookmarks() {
    const auto urls = resolveAllBookmarks();
    for (const auto& url : urls) {
        const std::string key = keyOf(url);
        {
            std::lock_guard lock(m_mutex);
            if (m_activeScopedURLs.contains(key)) {
                continue;
            }
        }
        openScope(key, url);
    }
    return urls;
}

void DovuSecurityBookmarkStore::stopAccessing(const std::string& path) {
    const std::string key = DovuPermissionCenter::normalizedPath(path);
    std::optional<std::filesystem::path> url;
    {
        std::lock_guard lock(m_mutex);
        if (const auto open = m_activeScopedURLs.find(key); open != m_activeScopedURLs.end()) {
            url = open->second;
            m_activeScopedURLs.erase(open);
        }
    }
    if (url) {
        m_bookmarks.stopAccessing(*url);
    }
}

void DovuSecurityBookmarkStore::stopAccessingAll() {
    std::map<std::string, std::filesystem::path> open;
    {
        std::lock_guard lock(m_mutex);
        open.swap(m_activeScopedURLs);
    }
    for (const auto& [key, url] : open) {
        m_bookmarks.stopAccessing(url);
    }
}

void DovuSecurityBookmarkStore::removeBookmark(const std::string& path) {
    const std::string key = DovuPermissionCenter::normalizedPath(path);
    stopAccessing(key);
    std::lock_guard lock(m_mutex);
    auto entries = readLocked();
    entries.erase(path);
    entries.erase(key);
    writeLocked(entries);
}

} // namespace dovu
