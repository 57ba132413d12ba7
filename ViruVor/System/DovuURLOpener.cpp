#include "ViruVor/System/DovuURLOpener.hpp"

#include "ViruVor/System/DovuProcessRunner.hpp"

#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace dovu {
namespace {

// The opener the user's PATH names, as a shell would find it.
std::optional<std::filesystem::path> openerOnPath() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const auto folder = folders.substr(0, colon);
        if (!folder.empty()) {
            auto candidate = std::filesystem::path(folder) / "xdg-open";
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
    }
    return std::nullopt;
}

} // namespace

platform::Result<void, DovuProcessError> DovuURLOpener::open(const std::string& url) {
    const auto opener = openerOnPath();
    if (!opener) {
        return DovuProcessError::binaryNotFound("xdg-open");
    }
    DovuProcessRunOptions options;
    options.timeout = std::chrono::seconds(20);
    // "--" is not understood by xdg-open; a URL that starts with "-" would read as an option.
    if (url.starts_with('-')) {
        return DovuProcessError::nonZeroExit(2, "not a URL: " + url);
    }
    auto result = DovuProcessRunner::run(*opener, {url}, options);
    if (!result) {
        return result.error();
    }
    if (result->exitCode != 0) {
        return DovuProcessError::nonZeroExit(result->exitCode, result->stderrString());
    }
    return {};
}

} // namespace dovu
