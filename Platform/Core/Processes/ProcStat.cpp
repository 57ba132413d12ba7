#include "Platform/Core/Processes/ProcStat.hpp"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace platform {

namespace {

bool isWhiteSpace(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

// The file's first line, read into `buffer` with plain reads: the sound listing reads several of
// these on every refresh, and a stream object costs more than the read.
std::optional<std::string_view> readFirstLine(const std::filesystem::path& file, char* buffer, std::size_t capacity) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::size_t size = 0;
    while (size < capacity) {
        const ssize_t got = ::read(descriptor, buffer + size, capacity - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    const std::string_view content(buffer, size);
    return content.substr(0, content.find('\n'));
}

} // namespace

std::optional<ProcStat> readProcStat(const std::filesystem::path& processFolder) {
    // A stat line is a few hundred bytes.
    char buffer[4096];
    const auto stat = readFirstLine(processFolder / "stat", buffer, sizeof buffer);
    if (!stat) {
        return std::nullopt;
    }
    // "<pid> (<name>) <state> ...": the name may hold spaces and parentheses, so it runs to the
    // last ')'.
    const auto open = stat->find('(');
    const auto close = stat->rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::nullopt;
    }
    ProcStat result{std::string(stat->substr(open + 1, close - open - 1)), {}};
    // The kernel writes 50 after the name.
    result.fields.reserve(50);
    const auto rest = stat->substr(close + 1);
    std::size_t start = 0;
    while (start < rest.size()) {
        if (isWhiteSpace(rest[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < rest.size() && !isWhiteSpace(rest[end])) {
            ++end;
        }
        result.fields.emplace_back(rest.substr(start, end - start));
        start = end;
    }
    return result;
}

} // namespace platform
