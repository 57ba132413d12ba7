#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An absolute URL split into its parts (parsed by libcurl's URL parser).
struct Url {
    std::string scheme; // lower case
    std::string host;   // lower case, without brackets for IPv6
    std::optional<int> port;
    std::string path;
    std::string query; // without "?"

    // Nothing for a text that is not an absolute URL with a host.
    static std::optional<Url> parse(std::string_view text);

    // An address literal in 127.0.0.0/8 or ::1, or the name "localhost" while it resolves to
    // loopback addresses only. Every other name is not, whatever it starts with.
    bool isLoopback() const;
    // https anywhere, or http to a loopback address: where credentials may travel.
    bool isSecureOrLoopback() const;
    // The port given, else the scheme's default.
    int effectivePort() const;
    // Same scheme, host and port.
    bool sameOrigin(const Url& other) const;
};

// Percent-encodes everything but unreserved characters, so the result stays one path segment
// or one query value.
std::string percentEncodeComponent(std::string_view text);
// Percent-encodes what a path segment cannot hold as it is: everything but unreserved
// characters, the sub-delimiters !$&'()*+,;= and ":" and "@" (so "/", "?" and "#" are encoded).
std::string percentEncodePathSegment(std::string_view text);
// Decodes %XX escapes (and "+" as a space when asked, for query values); malformed escapes stay.
std::string percentDecode(std::string_view text, bool plusAsSpace = false);

} // namespace platform
