#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One process's /proc/<pid>/stat line, split.
struct ProcStat {
    std::string name;
    // The fields after the name, from field 3 (state) on.
    std::vector<std::string> fields;
};

// Reads `processFolder`/stat; nullopt when it is gone or malformed.
std::optional<ProcStat> readProcStat(const std::filesystem::path& processFolder);

} // namespace platform
