#pragma once

#include "Platform/Core/Result.hpp"

#include <filesystem>
#include <utility>

namespace platform {

// An exclusive advisory lock (flock) on a lock file, held until the object goes away. Serialises
// read-change-write cycles on a file that several processes share; every open of the lock file
// is its own lock, so two holders in one process exclude each other too.
class FileLock {
public:
    // Creates the lock file (and its folder) when missing and waits for the lock.
    static Result<FileLock> acquire(const std::filesystem::path& lockFile);
    // Locks "<name>.lock" beside the file that a write of `file` replaces (its links followed),
    // so a file reached through a symbolic link and through its own path has one lock. Nothing
    // is made beside what is not a regular file ("notRegular").
    static Result<FileLock> acquireFor(const std::filesystem::path& file);

    FileLock(FileLock&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor;
};

} // namespace platform
