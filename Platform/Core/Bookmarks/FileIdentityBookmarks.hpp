#pragma once

#include "Platform/Core/Bookmarks/FileBookmarks.hpp"

namespace platform {

// A bookmark on Linux: the path plus the item's identity (device and inode), so that a moved
// or replaced item is noticed. A moved item is looked for among the entries of the folder it
// was in (a rename in place, the usual move); one that left that folder is lost. Linux has no
// sandbox, so every access is granted and scopes have nothing to open or close.
class FileIdentityBookmarks final : public FileBookmarks {
public:
    Result<std::string> createBookmark(const std::filesystem::path& path, BookmarkScope scope) override;
    Result<ResolvedBookmark> resolveBookmark(std::string_view bookmark, BookmarkScope scope) override;
    bool startAccessing(const std::filesystem::path& path) override;
    void stopAccessing(const std::filesystem::path& path) override;
};

} // namespace platform
