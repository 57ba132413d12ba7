#include "Platform/Core/Files/AtomicFile.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

Error systemError(const std::string& what, const std::filesystem::path& file, int number) {
    return makeError(number == ENOENT ? "notFound" : "io", what + " " + file.string() + ": " + std::strerror(number));
}

bool writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

Result<std::string> AtomicFile::read(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return systemError("cannot read", file, errno);
    }
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    if (stream.bad()) {
        return makeError("io", "cannot read " + file.string());
    }
    return buffer.str();
}

Result<void> AtomicFile::write(const std::filesystem::path& file, std::string_view contents,
                               std::filesystem::perms permissions) {
    std::error_code error;
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, error);
    if (error) {
        return makeError("io", "cannot create " + folder.string() + ": " + error.message());
    }

    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        return systemError("cannot create a temporary file for", file, errno);
    }
    const auto fail = [&](const char* what) {
        const int number = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return systemError(what, file, number);
    };
    if (::fchmod(descriptor, static_cast<mode_t>(permissions)) != 0) {
        return fail("cannot set permissions of");
    }
    if (!writeAll(descriptor, contents)) {
        return fail("cannot write");
    }
    if (::fsync(descriptor) != 0) {
        return fail("cannot flush");
    }
    if (::close(descriptor) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        return systemError("cannot close", file, number);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        return systemError("cannot replace", file, number);
    }
    // The rename is durable only once the folder's entry is on disk.
    if (const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return {};
}

Result<std::filesystem::path> AtomicFile::keepAside(const std::filesystem::path& file) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside = file;
    aside += ".bad-" + std::to_string(seconds);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        return makeError("io", "cannot move " + file.string() + " aside: " + error.message());
    }
    return aside;
}

} // namespace platform
