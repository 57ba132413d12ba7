#include "Platform/Core/Processes/ProcStat.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

namespace platform {

std::optional<ProcStat> readProcStat(const std::filesystem::path& processFolder) {
    std::ifstream file(processFolder / "stat");
    std::string stat;
    if (!file || !std::getline(file, stat)) {
        return std::nullopt;
    }
    // "<pid> (<name>) <state> ...": the name may hold spaces and parentheses, so it runs to the
    // last ')'.
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return std::nullopt;
    }
    std::istringstream rest(stat.substr(close + 1));
    return ProcStat{stat.substr(open + 1, close - open - 1), {std::istream_iterator<std::string>(rest), {}}};
}

} // namespace platform
