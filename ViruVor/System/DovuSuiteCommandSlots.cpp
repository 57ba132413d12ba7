#include "ViruVor/System/DovuSuiteCommandSlots.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Identity/Uuid.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace dovu {
namespace {

constexpr std::string_view slotSuffix = "-cmd.json";
constexpr std::string_view commandInfix = "-cmd.";
constexpr std::string_view claimedMark = ".claimed-";

std::string commandPrefix(DovuSuiteApp app) {
    return app.lowercasedRawValue() + std::string(commandInfix);
}

// Sorts by time of writing: nanoseconds since the epoch, zero-padded, then a counter and a
// random part so that two writers in the same nanosecond still get distinct names.
std::string commandStem() {
    static std::atomic<unsigned> counter = 0;
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    char text[64];
    std::snprintf(text, sizeof text, "%020lld-%06u-%s", static_cast<long long>(nanoseconds), counter++ % 1000000u,
                  platform::Uuid::random().string().substr(0, 8).c_str());
    return text;
}

bool isCommandFile(const std::string& name, const std::string& prefix, const std::string& slot) {
    return name != slot && name.starts_with(prefix) && name.ends_with(".json") &&
           name.find(claimedMark) == std::string::npos;
}

} // namespace

DovuSuiteCommandSlots::DovuSuiteCommandSlots(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path DovuSuiteCommandSlots::slotFile(DovuSuiteApp app) const {
    return m_folder / (app.lowercasedRawValue() + std::string(slotSuffix));
}

platform::Result<void> DovuSuiteCommandSlots::prepareFolder() const {
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error) {
        return platform::makeError("folder", m_folder.string() + ": " + error.message());
    }
    if (!isTrustedFolder()) {
        return platform::makeError("folder", m_folder.string() + ": not a folder of this user");
    }
    if (::chmod(m_folder.c_str(), S_IRWXU) != 0) {
        return platform::makeError("folder", m_folder.string() + ": cannot make it private");
    }
    return {};
}

bool DovuSuiteCommandSlots::isTrustedFolder() const {
    struct stat status {};
    return ::lstat(m_folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

platform::Result<void> DovuSuiteCommandSlots::write(const DovuSuiteCommandEnvelope& envelope) const {
    if (auto prepared = prepareFolder(); !prepared) {
        return prepared;
    }
    removeLeftovers(envelope.targetApp);
    const std::string contents = envelope.encode();
    const auto own = m_folder / (commandPrefix(envelope.targetApp) + commandStem() + ".json");
    if (auto written = platform::AtomicFile::write(own, contents); !written) {
        return written;
    }
    return platform::AtomicFile::write(slotFile(envelope.targetApp), contents);
}

std::vector<std::filesystem::path> DovuSuiteCommandSlots::pendingFiles(DovuSuiteApp app) const {
    std::vector<std::filesystem::path> files;
    if (!isTrustedFolder()) {
        return files;
    }
    const auto prefix = commandPrefix(app);
    const auto slot = slotFile(app).filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (isCommandFile(entry->path().filename().string(), prefix, slot)) {
            files.push_back(entry->path());
        }
    }
    std::sort(files.begin(), files.end());
    std::error_code slotError;
    if (std::filesystem::exists(slotFile(app), slotError)) {
        files.push_back(slotFile(app));
    }
    return files;
}

std::optional<std::string> DovuSuiteCommandSlots::claim(const std::filesystem::path& file) const {
    auto claimed = file;
    claimed += std::string(claimedMark) + std::to_string(::getpid()) + "-" + platform::Uuid::random().string();
    if (::rename(file.c_str(), claimed.c_str()) != 0) {
        return std::nullopt; // Another reader was first, or the file is gone.
    }
    auto contents = peek(claimed);
    std::error_code ignored;
    std::filesystem::remove(claimed, ignored);
    return contents;
}

std::optional<std::string> DovuSuiteCommandSlots::peek(const std::filesystem::path& file) const {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid()) {
        return std::nullopt;
    }
    auto contents = platform::AtomicFile::read(file);
    if (!contents) {
        return std::nullopt;
    }
    return std::move(contents.value());
}

void DovuSuiteCommandSlots::removeLeftovers(DovuSuiteApp app) const {
    const auto prefix = commandPrefix(app);
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto name = entry->path().filename().string();
        if (!name.starts_with(prefix) || name == slotFile(app).filename().string()) {
            continue;
        }
        std::error_code timeError;
        const auto written = entry->last_write_time(timeError);
        if (!timeError && now - written > leftoverAge) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

} // namespace dovu
