#include "DovuNotchCore/Engine/MeetingLinkExtractor.hpp"

#include "Platform/Core/Network/Url.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>
#include <vector>

namespace notch {
namespace {

constexpr std::string_view zoomDomain = "zoom.us";
constexpr std::string_view googleMeetHost = "meet.google.com";
constexpr std::array<std::string_view, 3> teamsHosts{"teams.microsoft.com", "teams.live.com", "gov.teams.microsoft.us"};
constexpr std::string_view webexDomain = "webex.com";

std::string lowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return result;
}

bool isDomainOrSubdomain(const std::string& host, std::string_view domain) {
    return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

std::string trimTrailingPunctuation(std::string text) {
    static constexpr std::string_view punctuation = ".,;:!?)]}>\"'";
    while (!text.empty() && punctuation.find(text.back()) != std::string_view::npos) {
        text.pop_back();
    }
    return text;
}

bool isGoogleMeetCode(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('-', start), text.size());
        if (end > start) {
            pieces.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    if (pieces.size() != 3 || pieces[0].size() != 3 || pieces[1].size() != 4 || pieces[2].size() != 3) {
        return false;
    }
    return std::all_of(pieces.begin(), pieces.end(), [](std::string_view piece) {
        return std::all_of(piece.begin(), piece.end(), [](char character) {
            const auto byte = static_cast<unsigned char>(character);
            return byte < 128 && std::isalnum(byte);
        });
    });
}

std::string withoutSlashesAround(std::string text) {
    const auto first = text.find_first_not_of('/');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of('/');
    return text.substr(first, last - first + 1);
}

bool isZoomMeetingPath(const std::string& path) {
    for (const std::string_view prefix : {"/j/", "/w/", "/s/", "/my/", "/wc/"}) {
        if (path.starts_with(prefix)) {
            return path.size() > prefix.size();
        }
    }
    return false;
}

bool isGoogleMeetPath(const std::string& path) {
    const std::string code = withoutSlashesAround(path);
    if (code.empty() || code == "landing" || code == "about" || code == "new") {
        return false;
    }
    return code.starts_with("lookup/") || isGoogleMeetCode(code);
}

bool isTeamsMeetingPath(const std::string& path) {
    return path.starts_with("/l/meetup-join/") || path.starts_with("/meet/") || path.starts_with("/dl/launcher/");
}

bool isWebexMeetingPath(const std::string& path, const std::string& pathAndQuery) {
    for (const std::string_view part : {"/meet/", "/join/", "/j.php", "/e.php", "/wbxmjs/"}) {
        if (contains(path, part)) {
            return true;
        }
    }
    return path.starts_with("/m/") || contains(pathAndQuery, "mtid=");
}

} // namespace

std::optional<ExtractedMeetingLink> MeetingLinkExtractor::extract(const std::optional<std::string>& url,
                                                                  const std::optional<std::string>& location,
                                                                  const std::optional<std::string>& notes) {
    if (url) {
        if (auto link = classify(*url)) {
            return link;
        }
    }
    if (location) {
        if (auto link = extract(std::string_view(*location))) {
            return link;
        }
    }
    if (notes) {
        return extract(std::string_view(*notes));
    }
    return std::nullopt;
}

std::optional<ExtractedMeetingLink> MeetingLinkExtractor::extract(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    static const std::regex address(R"(https?://[^\s<>"')\]]+)", std::regex::ECMAScript | std::regex::icase);
    for (auto match = std::cregex_iterator(text.data(), text.data() + text.size(), address);
         match != std::cregex_iterator(); ++match) {
        if (auto link = classify(trimTrailingPunctuation(match->str()))) {
            return link;
        }
    }
    return std::nullopt;
}

std::optional<ExtractedMeetingLink> MeetingLinkExtractor::classify(std::string_view url) {
    const auto parsed = platform::Url::parse(url);
    if (!parsed || (parsed->scheme != "https" && parsed->scheme != "http") || parsed->host.empty()) {
        return std::nullopt;
    }
    const std::string& host = parsed->host;
    std::string path = lowercased(platform::percentDecode(parsed->path));
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::string query = lowercased(parsed->query);
    const std::string pathAndQuery = query.empty() ? path : path + "?" + query;
    const auto found = [&](NotchMeetingProvider provider) {
        return std::optional<ExtractedMeetingLink>(ExtractedMeetingLink{std::string(url), provider});
    };

    if (isDomainOrSubdomain(host, zoomDomain)) {
        return isZoomMeetingPath(path) ? found(NotchMeetingProvider::zoom) : std::nullopt;
    }
    if (host == googleMeetHost) {
        return isGoogleMeetPath(path) ? found(NotchMeetingProvider::googleMeet) : std::nullopt;
    }
    if (std::find(teamsHosts.begin(), teamsHosts.end(), host) != teamsHosts.end()) {
        return isTeamsMeetingPath(path) ? found(NotchMeetingProvider::teams) : std::nullopt;
    }
    if (isDomainOrSubdomain(host, webexDomain)) {
        return isWebexMeetingPath(path, pathAndQuery) ? found(NotchMeetingProvider::webex) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace notch
