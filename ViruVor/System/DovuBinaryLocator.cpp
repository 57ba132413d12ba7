#include "ViruVor/System/DovuBinaryLocator.hpp"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace dovu {
namespace {

bool isExecutableFile(const std::filesystem::path& candidate) {
    std::error_code error;
    return std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::filesystem::path>
DovuBinaryLocator::locate(std::string_view name, const platform::ProgramBundle& bundle,
                          const std::vector<std::filesystem::path>& extraSearchDirectories) {
    const std::string file(name);
    std::vector<std::filesystem::path> candidates;
    if (const auto resources = bundle.resourceDirectory()) {
        candidates.push_back(*resources / "bin" / file);
        candidates.push_back(*resources / file);
    }
    for (const auto& folder : extraSearchDirectories) {
        candidates.push_back(folder / file);
    }
    for (const char* folder : {"/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/bin"}) {
        candidates.push_back(std::filesystem::path(folder) / file);
    }
    if (const char* path = std::getenv("PATH")) {
        const std::string_view entries(path);
        std::size_t start = 0;
        while (start <= entries.size()) {
            const auto end = std::min(entries.find(':', start), entries.size());
            if (end > start) {
                candidates.push_back(std::filesystem::path(entries.substr(start, end - start)) / file);
            }
            start = end + 1;
        }
    }
    for (const auto& candidate : candidates) {
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace dovu
