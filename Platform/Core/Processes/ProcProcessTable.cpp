#include "Platform/Core/Processes/ProcProcessTable.hpp"

#include "Platform/Core/Processes/ProcStat.hpp"

#include <charconv>
#include <climits>
#include <unistd.h>

namespace platform {

ProcProcessTable::ProcProcessTable(std::filesystem::path root) : m_root(std::move(root)) {}

std::optional<ProcessRecord> ProcProcessTable::process(int pid) const {
    if (pid < 1) {
        return std::nullopt;
    }
    const auto folder = m_root / std::to_string(pid);
    const auto stat = readProcStat(folder);
    if (!stat || stat->fields.size() < 2) {
        return std::nullopt;
    }
    const std::string& parentText = stat->fields[1];
    ProcessRecord record;
    record.pid = pid;
    record.name = stat->name;
    const auto [end, error] =
        std::from_chars(parentText.data(), parentText.data() + parentText.size(), record.parentPid);
    if (error != std::errc() || end != parentText.data() + parentText.size()) {
        return std::nullopt;
    }
    // One read of the link, no status of it first.
    char target[PATH_MAX + 1];
    const ssize_t length = ::readlink((folder / "exe").c_str(), target, sizeof target);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof target) {
        record.executable = std::string(target, static_cast<std::size_t>(length));
    }
    return record;
}

int ProcProcessTable::currentProcessId() const {
    return static_cast<int>(::getpid());
}

} // namespace platform
