#include "Platform/Core/Files/FileLock.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

Result<FileLock> FileLock::acquire(const std::filesystem::path& lockFile) {
    std::error_code error;
    if (lockFile.has_parent_path()) {
        std::filesystem::create_directories(lockFile.parent_path(), error);
        if (error) {
            return makeError("io", "cannot create " + lockFile.parent_path().string() + ": " + error.message());
        }
    }
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return makeError("io", "cannot open " + lockFile.string() + ": " + std::strerror(errno));
    }
    while (::flock(descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int number = errno;
            ::close(descriptor);
            return makeError("io", "cannot lock " + lockFile.string() + ": " + std::strerror(number));
        }
    }
    return FileLock(descriptor);
}

Result<FileLock> FileLock::acquireFor(const std::filesystem::path& file) {
    auto written = AtomicFile::writtenFile(file);
    if (!written) {
        return written.error();
    }
    // A device or a folder is no file of ours: no lock file is made beside it.
    if (struct stat info{}; ::stat(written->c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return makeError("notRegular", written->string() + " is not a regular file");
    }
    auto lockFile = std::move(*written);
    lockFile += ".lock";
    return acquire(lockFile);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

} // namespace platform
