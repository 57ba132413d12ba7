#include "ViruVor/System/DovuReleaseLogReader.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Text/Utf8.hpp"

#include <algorithm>

namespace dovu {
namespace {

std::string lowerCased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](char character) {
        return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    });
    return result;
}

} // namespace

std::vector<DovuReleaseLogRecord> DovuReleaseLogReader::load(const std::filesystem::path& file,
                                                             std::optional<std::string_view> app) {
    std::vector<DovuReleaseLogRecord> records;
    const auto contents = platform::AtomicFile::read(file);
    if (!contents || contents->empty()) {
        return records;
    }
    const std::optional<std::string> wanted = app ? std::optional(lowerCased(*app)) : std::nullopt;
    const std::string_view text = *contents;
    std::int64_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        const auto lineFeed = std::min(text.find('\n', start), text.size());
        const auto line = text.substr(start, lineFeed - start);
        start = lineFeed + 1;
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        // A damaged byte costs at most a character of its own line.
        auto record = platform::Utf8::isValid(line) ? DovuReleaseLogRecord::fromJson(line)
                                                    : DovuReleaseLogRecord::fromJson(platform::Utf8::decodeLossy(line));
        if (!record || (wanted && lowerCased(record->app) != *wanted)) {
            continue;
        }
        record->lineNumber = lineNumber;
        records.push_back(std::move(*record));
    }
    std::reverse(records.begin(), records.end());
    return records;
}

std::vector<DovuReleaseLogRecord> DovuReleaseLogReader::loadBundled(std::optional<std::string_view> app,
                                                                    const platform::ProgramBundle& bundle) {
    const auto resources = bundle.resourceDirectory();
    if (!resources) {
        return {};
    }
    const auto file = *resources / std::string(resourceName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return {};
    }
    return load(file, app);
}

} // namespace dovu
