#pragma once

#include "Platform/Core/Bundle/ProgramBundle.hpp"
#include "ViruVor/System/DovuReleaseLogRecord.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace dovu {

// Reads a release history file, newest (last line) first. Never fails: anything unreadable
// gives fewer records.
struct DovuReleaseLogReader {
    static constexpr std::string_view resourceName = "release-log.jsonl";

    // `app` keeps only records whose app matches it ignoring ASCII case (whole string).
    static std::vector<DovuReleaseLogRecord> load(const std::filesystem::path& file,
                                                  std::optional<std::string_view> app = std::nullopt);
    // The bundle's Resources/release-log.jsonl; none when the bundle has no such resource.
    static std::vector<DovuReleaseLogRecord> loadBundled(std::optional<std::string_view> app,
                                                         const platform::ProgramBundle& bundle);
};

} // namespace dovu
