#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// File URLs in the form the shared JSON files carry them: "file://" and the percent-encoded
// absolute path ("file:///tmp/a%20b.txt").
struct FileUrl {
    // The URL of an absolute path; a relative path is taken from the current folder.
    static std::string fromPath(const std::filesystem::path& path);
    // The path of a "file:" URL with an empty or "localhost" host; anything else is none.
    static std::optional<std::filesystem::path> toPath(std::string_view url);
    // The URL with "." and ".." segments resolved and repeated slashes removed; a text that is no
    // file URL comes back unchanged.
    static std::string standardized(std::string_view url);
};

} // namespace platform
