#include "Platform/Core/Processes/ProcProcessTable.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform {

ProcProcessTable::ProcProcessTable(std::filesystem::path root) : m_root(std::move(root)) {}

std::optional<ProcessRecord> ProcProcessTable::process(int pid) const {
    if (pid < 1) {
        return std::nullopt;
    }
    const auto folder = m_root / std::to_string(pid);
    std::ifstream statFile(folder / "stat");
    std::string stat;
    if (!statFile || !std::getline(statFile, stat)) {
        return std::nullopt;
    }
    // "<pid> (<name>) <state> <ppid> ...": the name may itself hold spaces and parentheses,
    // so it runs to the last ')'.
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return std::nullopt;
    }
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    std::string parentText;
    if (!(rest >> state >> parentText)) {
        return std::nullopt;
    }
    ProcessRecord record;
    record.pid = pid;
    record.name = stat.substr(open + 1, close - open - 1);
    const auto [end, error] =
        std::from_chars(parentText.data(), parentText.data() + parentText.size(), record.parentPid);
    if (error != std::errc() || end != parentText.data() + parentText.size()) {
        return std::nullopt;
    }
    std::error_code linkError;
    record.executable = std::filesystem::read_symlink(folder / "exe", linkError);
    if (linkError) {
        record.executable.clear();
    }
    return record;
}

int ProcProcessTable::currentProcessId() const {
    return static_cast<int>(::getpid());
}

} // namespace platform
