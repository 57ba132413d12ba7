#include "DovuNotchCore/Engine/NotchURLCommand.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "Platform/Core/Text/Trimming.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace notch {
namespace {

struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};

// The parts of a URL that the commands read, split the way the platform's URL type splits
// them: scheme, host, percent-decoded path segments and query items.
struct UrlParts {
    std::string scheme;
    std::string host;
    std::vector<std::string> segments;
    std::vector<QueryItem> query;
};

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front()))) {
        return false;
    }
    return std::all_of(scheme.begin(), scheme.end(), [](char character) {
        return std::isalnum(static_cast<unsigned char>(character)) || character == '+' || character == '-' ||
               character == '.';
    });
}

std::optional<UrlParts> split(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || !isValidScheme(url.substr(0, colon))) {
        return std::nullopt;
    }
    UrlParts parts;
    parts.scheme = dovu::lowercasedAscii(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (const auto fragment = rest.find('#'); fragment != std::string_view::npos) {
        rest = rest.substr(0, fragment);
    }
    std::string_view query;
    bool hasQuery = false;
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        query = rest.substr(question + 1);
        hasQuery = true;
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            authority.remove_prefix(at + 1);
        }
        if (const auto port = authority.find(':'); port != std::string_view::npos) {
            authority = authority.substr(0, port);
        }
        parts.host = dovu::lowercasedAscii(platform::percentDecode(authority));
    }
    std::size_t start = 0;
    while (start <= rest.size()) {
        const auto end = std::min(rest.find('/', start), rest.size());
        if (end > start) {
            parts.segments.push_back(dovu::lowercasedAscii(platform::percentDecode(rest.substr(start, end - start))));
        }
        start = end + 1;
    }
    if (hasQuery) {
        std::size_t itemStart = 0;
        while (itemStart <= query.size()) {
            const auto itemEnd = std::min(query.find('&', itemStart), query.size());
            const std::string_view item = query.substr(itemStart, itemEnd - itemStart);
            const auto equals = item.find('=');
            if (equals == std::string_view::npos) {
                parts.query.push_back({platform::percentDecode(item), std::nullopt});
            } else {
                parts.query.push_back({platform::percentDecode(item.substr(0, equals)),
                                       platform::percentDecode(item.substr(equals + 1))});
            }
            itemStart = itemEnd + 1;
        }
    }
    return parts;
}

// For each key in order, the first item of that name decides: a value with more than white
// space wins, otherwise the next key is tried.
std::optional<std::string> queryValue(const std::vector<QueryItem>& items,
                                      std::initializer_list<std::string_view> keys) {
    for (const auto key : keys) {
        const auto item = std::find_if(items.begin(), items.end(), [&](const QueryItem& candidate) {
            return dovu::lowercasedAscii(candidate.name) == key;
        });
        if (item != items.end() && item->value && !platform::trimmed(*item->value).empty()) {
            return item->value;
        }
    }
    return std::nullopt;
}

bool isOneOf(const std::string& verb, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), verb) != words.end();
}

} // namespace

std::optional<NotchURLCommand> NotchURLCommand::parse(std::string_view url) {
    const auto parts = split(url);
    if (!parts || parts->scheme != "orvonotch") {
        return std::nullopt;
    }
    const bool verbFromHost = !parts->host.empty();
    std::string verb = verbFromHost ? parts->host : (parts->segments.empty() ? std::string() : parts->segments.front());

    if (isOneOf(verb, {"expand", "open", "show"})) {
        const auto word = queryValue(parts->query, {"tab", "name"});
        return expand(word ? notchTabFromQueryValue(*word) : std::nullopt);
    }
    if (isOneOf(verb, {"collapse", "close", "hide"})) {
        return collapse();
    }
    if (verb == "toggle") {
        return toggle();
    }
    if (verb == "tab") {
        auto word = queryValue(parts->query, {"name", "tab"});
        if (!word) {
            const std::size_t index = verbFromHost ? 0 : 1;
            if (index >= parts->segments.size()) {
                return std::nullopt;
            }
            word = parts->segments[index];
        }
        const auto named = notchTabFromQueryValue(*word);
        if (!named) {
            return std::nullopt;
        }
        return tab(*named);
    }
    if (isOneOf(verb, {"preferences", "settings", "studio"})) {
        return preferences();
    }
    return std::nullopt;
}

} // namespace notch
