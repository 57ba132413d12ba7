#pragma once

#include "Platform/Core/Bookmarks/FileBookmarks.hpp"

#include <map>
#include <mutex>
#include <set>

namespace testing_support {

// Bookmarks as "bookmark:<path>" in memory. Items can be moved (the old bookmark then resolves
// to the new place, stale), and creation, resolution or scopes refused; opened and closed
// scopes are counted per path.
class FakeFileBookmarks final : public platform::FileBookmarks {
public:
    bool refuseSecurityScopedCreation = false;
    bool refusePlainCreation = false;
    bool refuseSecurityScopedResolution = false;
    std::set<std::string> refusedScopes;
    std::set<std::string> missing;

    void move(const std::string& from, const std::string& to) {
        std::lock_guard lock(m_mutex);
        m_moves[from] = to;
    }

    platform::Result<std::string> createBookmark(const std::filesystem::path& path,
                                                 platform::BookmarkScope scope) override {
        std::lock_guard lock(m_mutex);
        const bool scoped = scope == platform::BookmarkScope::securityScoped;
        if ((scoped && refuseSecurityScopedCreation) || (!scoped && refusePlainCreation)) {
            return platform::makeError(scoped ? "scopedRefused" : "plainRefused", "refused");
        }
        ++m_created[path.string()];
        return "bookmark:" + path.string();
    }
    platform::Result<platform::ResolvedBookmark> resolveBookmark(std::string_view bookmark,
                                                                 platform::BookmarkScope scope) override {
        std::lock_guard lock(m_mutex);
        if (scope == platform::BookmarkScope::securityScoped && refuseSecurityScopedResolution) {
            return platform::makeError("scopedRefused", "refused");
        }
        if (!bookmark.starts_with("bookmark:")) {
            return platform::makeError("bookmarkInvalid", "damaged");
        }
        const std::string path(bookmark.substr(9));
        if (missing.contains(path)) {
            return platform::makeError("bookmarkUnresolvable", "gone");
        }
        if (const auto moved = m_moves.find(path); moved != m_moves.end()) {
            return platform::ResolvedBookmark{moved->second, true};
        }
        return platform::ResolvedBookmark{path, false};
    }
    bool startAccessing(const std::filesystem::path& path) override {
        std::lock_guard lock(m_mutex);
        if (refusedScopes.contains(path.string())) {
            return false;
        }
        ++m_opened[path.string()];
        return true;
    }
    void stopAccessing(const std::filesystem::path& path) override {
        std::lock_guard lock(m_mutex);
        ++m_closed[path.string()];
    }

    int opened(const std::string& path) const { return countOf(m_opened, path); }
    int closed(const std::string& path) const { return countOf(m_closed, path); }
    int created(const std::string& path) const { return countOf(m_created, path); }

private:
    int countOf(const std::map<std::string, int>& counts, const std::string& path) const {
        std::lock_guard lock(m_mutex);
        const auto found = counts.find(path);
        return found == counts.end() ? 0 : found->second;
    }

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_moves;
    std::map<std::string, int> m_opened;
    std::map<std::string, int> m_closed;
    std::map<std::string, int> m_created;
};

} // namespace testing_support
