#pragma once

#include "Platform/Core/Result.hpp"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a read of a file from outside accepts. Each kind of file names its own cap, so a huge
// or endless file (a link to /dev/zero) costs one look at its size, never the memory.
struct ReadLimits {
    enum class Links {
        follow, // a symbolic link the user made to keep the file elsewhere
        refuse, // files only programs write, by renaming a finished file into place
    };
    std::size_t maxBytes = 16 * 1024 * 1024;
    Links links = Links::follow;
};

// Whole-file reads and crash-safe writes for files that other processes read too.
struct AtomicFile {
    // How long a temporary file of ours may stand before a later write takes it for the
    // remains of a write that was killed.
    static constexpr std::chrono::seconds staleTemporaryAge{60};
    // Backups of one file that are kept, the newest ones.
    static constexpr std::size_t keptBackups = 5;

    // Reads the whole file. The open never blocks (a FIFO is refused, not waited on), and only
    // a regular file within `limits` is read. Error codes: "notFound" for a missing file,
    // "notRegular" (a folder, a device, a FIFO, or a link that `limits` refuses), "tooLarge",
    // "io" for the rest (no permission among them); each message names the file.
    static Result<std::string> read(const std::filesystem::path& file, ReadLimits limits = {});

    // Writes a temporary file beside the file, flushes it to disk and renames it over the
    // file, so a reader sees the old contents or the new, never a partial file. A symbolic
    // link is followed: its target is replaced and the link stays. Creates the folder when it
    // is missing. The file keeps the mode it has; a new file gets `permissions` (owner read
    // and write when none is given), and a given `permissions` also replaces the mode of an
    // existing file. Something that is not a regular file is never replaced ("notRegular").
    // Temporary files of earlier writes of the same file that were cut short are removed.
    static Result<void> write(const std::filesystem::path& file, std::string_view contents,
                              std::optional<std::filesystem::perms> permissions = std::nullopt);
    // The same for contents in pieces, written one after another: a file mostly copied from
    // what was read needs no second copy of it in memory.
    static Result<void> write(const std::filesystem::path& file, std::span<const std::string_view> pieces,
                              std::optional<std::filesystem::perms> permissions = std::nullopt);
    // Whether `contents` written to `file` would read back within `limits`; when not, a
    // "tooLarge" error that says so and that the file is left unchanged. Every store checks
    // what it is about to write with the limits it reads the file with.
    static Result<void> fitsWithin(const std::filesystem::path& file, std::string_view contents, ReadLimits limits);
    static Result<void> fitsWithin(const std::filesystem::path& file, std::size_t size, ReadLimits limits);
    // The file a write of `file` replaces: the end of its chain of symbolic links, or `file`
    // itself. Every name of one file leads to the same entry of the same folder.
    static Result<std::filesystem::path> writtenFile(const std::filesystem::path& file);

    // Renames a file that does not parse to "<name>.bad-<UTC time>" beside it, so it is kept
    // for the user instead of being overwritten; returns the new path. Only the newest
    // keptBackups backups of the file stay.
    static Result<std::filesystem::path> keepAside(const std::filesystem::path& file);
    // The same, for contents already read: they are written to a new backup and the file is
    // left in place until the caller replaces it.
    static Result<std::filesystem::path> keepCopy(const std::filesystem::path& file, std::string_view contents);
    // The file's backups, oldest first.
    static std::vector<std::filesystem::path> backups(const std::filesystem::path& file);
};

} // namespace platform
