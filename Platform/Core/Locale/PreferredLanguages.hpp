#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The user's preferred interface languages, most preferred first, standing in for the
// platform's preferred-language list. On Linux they come from LANGUAGE (a colon-separated list),
// then LC_ALL, LC_MESSAGES and LANG.
struct PreferredLanguages {
    // Read from the environment on every call.
    static std::vector<std::string> fromEnvironment();

    // The same from given variable values (unset ones as nullopt).
    static std::vector<std::string> fromValues(std::optional<std::string_view> language,
                                               std::optional<std::string_view> lcAll,
                                               std::optional<std::string_view> lcMessages,
                                               std::optional<std::string_view> lang);

    // A locale name as a language tag: "de_AT.UTF-8@euro" gives "de_AT"; "C", "POSIX" and empty
    // names give nothing.
    static std::optional<std::string> tagFromLocaleName(std::string_view name);
};

} // namespace platform
