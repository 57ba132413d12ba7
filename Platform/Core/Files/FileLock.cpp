#include "Platform/Core/Files/FileLock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
