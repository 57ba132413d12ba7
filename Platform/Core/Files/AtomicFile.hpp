#pragma once

#include "Platform/Core/Result.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Whole-file reads and crash-safe writes for files that other processes read too.
struct AtomicFile {
    // Reads the whole file. A missing file is the error code "notFound".
    static Result<std::string> read(const std::filesystem::path& file);

    // Writes a temporary file in the same folder, flushes it to disk and renames it over
    // `file`, so a reader sees the old contents or the new, never a partial file. Creates the
    // folder when it is missing. `permissions` applies to the new file.
    static Result<void> write(const std::filesystem::path& file, std::string_view contents,
                              std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::owner_write);

    // Renames a file that does not parse to "<name>.bad-<unix seconds>" beside it, so it is kept
    // for the user instead of being overwritten; returns the new path.
    static Result<std::filesystem::path> keepAside(const std::filesystem::path& file);
};

} // namespace platform
