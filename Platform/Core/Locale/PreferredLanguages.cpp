#include "Platform/Core/Locale/PreferredLanguages.hpp"

#include <cstdlib>

namespace platform {
namespace {

std::optional<std::string_view> environmentValue(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string_view(value);
    }
    return std::nullopt;
}

void appendTag(std::vector<std::string>& tags, std::string_view name) {
    if (auto tag = PreferredLanguages::tagFromLocaleName(name)) {
        tags.push_back(std::move(*tag));
    }
}

} // namespace

std::optional<std::string> PreferredLanguages::tagFromLocaleName(std::string_view name) {
    // language[_territory][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return std::nullopt;
    }
    return std::string(name);
}

std::vector<std::string> PreferredLanguages::fromValues(std::optional<std::string_view> language,
                                                        std::optional<std::string_view> lcAll,
                                                        std::optional<std::string_view> lcMessages,
                                                        std::optional<std::string_view> lang) {
    std::vector<std::string> tags;
    if (language) {
        std::string_view rest = *language;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            appendTag(tags, rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const auto& value : {lcAll, lcMessages, lang}) {
        if (value) {
            appendTag(tags, *value);
        }
    }
    return tags;
}

std::vector<std::string> PreferredLanguages::fromEnvironment() {
    return fromValues(environmentValue("LANGUAGE"), environmentValue("LC_ALL"), environmentValue("LC_MESSAGES"),
                      environmentValue("LANG"));
}

} // namespace platform
