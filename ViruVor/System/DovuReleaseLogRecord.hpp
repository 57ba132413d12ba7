#pragma once

#include "ViruVor/Localization/DovuLanguage.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// One line of an app's shipped release history (release-log.jsonl). Decoding is lenient: a
// missing or null key takes its default, a value of the wrong type rejects the line.
struct DovuReleaseLogRecord {
    std::string timestamp;
    std::string app;
    std::string fromVersion = "0.0.0";
    std::string toVersion = "1.0.0";
    std::int64_t fromBuild = 0;
    std::int64_t toBuild = 100;
    std::string bumpKind = "patch";
    std::string section = "Changed";
    std::string summary;
    std::vector<std::string> details;
    // Translations keyed by language code ("tr", "pt-BR"); JSON keys "summary_i18n", "details_i18n".
    std::map<std::string, std::string> summaryI18n;
    std::map<std::string, std::vector<std::string>> detailsI18n;
    std::string gitCommit;
    // The record's line in its file (from 1), set by the reader so that lines sharing time
    // stamp, app and version stay apart in a list. Not part of the JSON form or of equality.
    std::optional<std::int64_t> lineNumber;

    static std::optional<DovuReleaseLogRecord> fromJson(std::string_view line);
    // All thirteen keys in the file's order.
    std::string toJson() const;

    // The first ten characters of the time stamp (the date).
    std::string shortDate() const;
    // timestamp-app-toVersion-toBuild, then "#" and the line number when read from a file.
    std::string id() const;

    // The language's own text, then its regional sister (pt-PT takes pt-BR, zh-Hant takes
    // zh-Hans), then English, then the source text; empty entries count as missing.
    std::string localizedSummary(DovuLanguage language) const;
    std::vector<std::string> localizedDetails(DovuLanguage language) const;

    bool operator==(const DovuReleaseLogRecord& other) const;
};

} // namespace dovu
