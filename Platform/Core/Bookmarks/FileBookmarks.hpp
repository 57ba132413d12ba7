#pragma once

#include "Platform/Core/Result.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

enum class BookmarkScope { securityScoped, plain };

struct ResolvedBookmark {
    std::filesystem::path path;
    // The item was found somewhere else than recorded, or something else is at the recorded
    // place: the bookmark should be made again from `path`.
    bool isStale = false;
};

// Bookmarks that find a file or folder again across launches, and the access scopes of a
// sandbox. Calls block their thread briefly and may be made from any thread.
class FileBookmarks {
public:
    virtual ~FileBookmarks() = default;

    virtual Result<std::string> createBookmark(const std::filesystem::path& path, BookmarkScope scope) = 0;
    virtual Result<ResolvedBookmark> resolveBookmark(std::string_view bookmark, BookmarkScope scope) = 0;
    // Whether access to the item was granted; every start that returned true is balanced by a
    // stop.
    virtual bool startAccessing(const std::filesystem::path& path) = 0;
    virtual void stopAccessing(const std::filesystem::path& path) = 0;
};

} // namespace platform
