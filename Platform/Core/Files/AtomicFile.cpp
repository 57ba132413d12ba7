#include "Platform/Core/Files/AtomicFile.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int maximumLinkHops = 40;
constexpr std::string_view backupMarker = ".bad-";

Error systemError(const std::string& what, const std::filesystem::path& file, int number) {
    return makeError(number == ENOENT ? "notFound" : "io", what + " " + file.string() + ": " + std::strerror(number));
}

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t mebibyte = 1024 * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0) {
        return std::to_string(bytes / mebibyte) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

Error tooLarge(const std::filesystem::path& file, std::size_t limit) {
    return makeError("tooLarge", file.string() + " is larger than " + sizeText(limit));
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

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// ".<name>.XXXXXX", the temporary file a write of <name> makes with mkostemp.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    constexpr std::size_t randomLength = 6;
    if (entry.size() != name.size() + 2 + randomLength || !entry.starts_with('.') ||
        entry.compare(1, name.size(), name) != 0 || entry[name.size() + 1] != '.') {
        return false;
    }
    return std::all_of(entry.end() - randomLength, entry.end(),
                       [](char character) { return std::isalnum(static_cast<unsigned char>(character)) != 0; });
}

// A write killed between its temporary file and the rename leaves the temporary behind; one
// that has stood for a minute belongs to no write still running.
void removeStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return;
    }
    const auto cutoff = std::chrono::system_clock::now() - AtomicFile::staleTemporaryAge;
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        if (error) {
            return;
        }
        if (!isTemporaryOf(entries->path().filename().string(), name)) {
            continue;
        }
        struct stat info {};
        if (::lstat(entries->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;
        }
        if (std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) < cutoff) {
            ::unlink(entries->path().c_str());
        }
    }
}

// "20260301T093000Z": UTC, sortable, and free of characters other tools stumble over.
std::string backupStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

std::filesystem::path backupPath(const std::filesystem::path& file, const std::string& stamp, int attempt) {
    std::filesystem::path backup = file;
    backup += std::string(backupMarker) + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
    return backup;
}

// The time and the same-second counter of "<name>.bad-<stamp>[-<n>]", for ordering; none for
// any other name.
std::optional<std::pair<std::string, int>> backupOrder(const std::string& entry, const std::string& name) {
    const std::string prefix = name + std::string(backupMarker);
    if (!entry.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string rest = entry.substr(prefix.size());
    constexpr std::string_view shape = "00000000T000000Z";
    if (rest.size() < shape.size()) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < shape.size(); ++index) {
        const bool digit = std::isdigit(static_cast<unsigned char>(rest[index])) != 0;
        if (shape[index] == '0' ? !digit : rest[index] != shape[index]) {
            return std::nullopt;
        }
    }
    int attempt = 1;
    if (rest.size() > shape.size()) {
        const std::string counter = rest.substr(shape.size() + 1);
        if (rest[shape.size()] != '-' || counter.empty() || counter.size() > 6 ||
            !std::all_of(counter.begin(), counter.end(),
                         [](char character) { return std::isdigit(static_cast<unsigned char>(character)) != 0; })) {
            return std::nullopt;
        }
        attempt = std::stoi(counter);
    }
    return std::pair{rest.substr(0, shape.size()), attempt};
}

using BackupList = std::vector<std::pair<std::pair<std::string, int>, std::filesystem::path>>;

// The file's backups, oldest first.
BackupList backupsOf(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    BackupList backups;
    std::error_code error;
    std::filesystem::directory_iterator entries(folderOf(file), error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        if (auto order = backupOrder(entries->path().filename().string(), name)) {
            backups.emplace_back(std::move(*order), entries->path());
        }
    }
    std::sort(backups.begin(), backups.end());
    return backups;
}

// A backup made within the same second as earlier ones still sorts after them.
int firstFreeAttempt(const std::filesystem::path& file, const std::string& stamp) {
    int attempt = 1;
    for (const auto& [order, path] : backupsOf(file)) {
        if (order.first == stamp) {
            attempt = std::max(attempt, order.second + 1);
        }
    }
    return attempt;
}

void removeOldBackups(const std::filesystem::path& file) {
    const auto backups = backupsOf(file);
    std::error_code error;
    for (std::size_t index = 0; index + AtomicFile::keptBackups < backups.size(); ++index) {
        std::filesystem::remove(backups[index].second, error);
    }
}

} // namespace

Result<std::string> AtomicFile::read(const std::filesystem::path& file, ReadLimits limits) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (limits.links == ReadLimits::Links::refuse ? O_NOFOLLOW : 0);
    const int descriptor = ::open(file.c_str(), flags);
    if (descriptor < 0) {
        if (errno == ELOOP && limits.links == ReadLimits::Links::refuse) {
            return makeError("notRegular", file.string() + " is a symbolic link");
        }
        return systemError("cannot read", file, errno);
    }
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};

    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        return systemError("cannot read", file, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return makeError("notRegular", file.string() + " is not a regular file");
    }
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > limits.maxBytes) {
        return tooLarge(file, limits.maxBytes);
    }
    // Read straight into the string at the size the file reports, with a byte over to meet its
    // end. Files under /proc report no size and a file may grow meanwhile, so the string grows
    // as it fills and the cap is also kept while reading.
    std::string contents(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (true) {
        if (filled == contents.size()) {
            contents.resize(filled + 64 * 1024);
        }
        const ssize_t got = ::read(descriptor, contents.data() + filled, contents.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return systemError("cannot read", file, errno);
        }
        if (got == 0) {
            contents.resize(filled);
            return contents;
        }
        filled += static_cast<std::size_t>(got);
        if (filled > limits.maxBytes) {
            return tooLarge(file, limits.maxBytes);
        }
    }
}

Result<void> AtomicFile::fitsWithin(const std::filesystem::path& file, std::string_view contents, ReadLimits limits) {
    return fitsWithin(file, contents.size(), limits);
}

Result<void> AtomicFile::fitsWithin(const std::filesystem::path& file, std::size_t size, ReadLimits limits) {
    if (size <= limits.maxBytes) {
        return {};
    }
    return makeError("tooLarge", file.string() + " would be " + std::to_string(size) + " bytes, larger than the " +
                                     sizeText(limits.maxBytes) + " it can be read back at; it is left unchanged");
}

Result<std::filesystem::path> AtomicFile::writtenFile(const std::filesystem::path& file) {
    std::filesystem::path current = file;
    for (int hop = 0; hop < maximumLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::error_code error;
        const auto next = std::filesystem::read_symlink(current, error);
        if (error) {
            return makeError("io", "cannot follow the link " + current.string() + ": " + error.message());
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return makeError("io", "too many levels of symbolic links at " + file.string());
}

Result<void> AtomicFile::write(const std::filesystem::path& file, std::string_view contents,
                               std::optional<std::filesystem::perms> permissions) {
    return write(file, std::span<const std::string_view>(&contents, 1), permissions);
}

Result<void> AtomicFile::write(const std::filesystem::path& file, std::span<const std::string_view> pieces,
                               std::optional<std::filesystem::perms> permissions) {
    auto resolved = writtenFile(file);
    if (!resolved) {
        return resolved.error();
    }
    const auto& target = *resolved;
    const auto folder = folderOf(target);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return makeError("io", "cannot create " + folder.string() + ": " + error.message());
    }

    mode_t mode = permissions ? static_cast<mode_t>(*permissions) : S_IRUSR | S_IWUSR;
    if (struct stat existing{}; ::lstat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            return makeError("notRegular", target.string() + " is not a regular file; it is left unchanged");
        }
        if (!permissions) {
            mode = existing.st_mode & 07777;
        }
    }

    const std::string name = target.filename().string();
    removeStaleTemporaries(folder, name);
    std::string temporary = (folder / ("." + name + ".XXXXXX")).string();
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return systemError("cannot create a temporary file for", target, errno);
    }
    const auto fail = [&](const char* what) {
        const int number = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return systemError(what, target, number);
    };
    if (::fchmod(descriptor, mode) != 0) {
        return fail("cannot set permissions of");
    }
    for (const auto piece : pieces) {
        if (!writeAll(descriptor, piece)) {
            return fail("cannot write");
        }
    }
    if (::fsync(descriptor) != 0) {
        return fail("cannot flush");
    }
    if (::close(descriptor) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        return systemError("cannot close", target, number);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        return systemError("cannot replace", target, number);
    }
    // The rename is durable only once the folder's entry is on disk.
    if (const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return {};
}

Result<std::filesystem::path> AtomicFile::keepAside(const std::filesystem::path& file) {
    const std::string stamp = backupStamp();
    for (int attempt = firstFreeAttempt(file, stamp);; ++attempt) {
        const auto aside = backupPath(file, stamp, attempt);
        // Never over an earlier backup of the same second.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            removeOldBackups(file);
            return aside;
        }
        if (errno != EEXIST) {
            return makeError("io", "cannot move " + file.string() + " aside: " + std::strerror(errno));
        }
    }
}

Result<std::filesystem::path> AtomicFile::keepCopy(const std::filesystem::path& file, std::string_view contents) {
    const std::string stamp = backupStamp();
    for (int attempt = firstFreeAttempt(file, stamp);; ++attempt) {
        const auto copy = backupPath(file, stamp, attempt);
        const int descriptor = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return systemError("cannot keep a copy of", file, errno);
        }
        const bool written = writeAll(descriptor, contents) && ::fsync(descriptor) == 0;
        const int number = errno;
        if (::close(descriptor) != 0 || !written) {
            ::unlink(copy.c_str());
            return systemError("cannot keep a copy of", file, written ? errno : number);
        }
        removeOldBackups(file);
        return copy;
    }
}

std::vector<std::filesystem::path> AtomicFile::backups(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> paths;
    for (auto& [order, path] : backupsOf(file)) {
        paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace platform
