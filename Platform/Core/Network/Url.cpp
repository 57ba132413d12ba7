#include "Platform/Core/Network/Url.hpp"

#include "Platform/Core/System/SharedLibrary.hpp"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <memory>

namespace platform {
namespace {

std::string lower(std::string text) {
    for (auto& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

// libcurl's URL parser, taken from the library when the first URL is parsed: a program that
// parses URLs only now and then need not load libcurl and its TLS stack at every start.
struct CurlUrlCalls {
    decltype(&curl_url) create = nullptr;
    decltype(&curl_url_cleanup) cleanup = nullptr;
    decltype(&curl_url_set) set = nullptr;
    decltype(&curl_url_get) get = nullptr;
    decltype(&curl_free) free = nullptr;
};

const CurlUrlCalls* curlUrl() {
    return SharedLibrary::calls<CurlUrlCalls>("libcurl.so.4", [](const SharedLibrary& library, CurlUrlCalls& calls) {
        return library.bind(calls.create, "curl_url") && library.bind(calls.cleanup, "curl_url_cleanup") &&
               library.bind(calls.set, "curl_url_set") && library.bind(calls.get, "curl_url_get") &&
               library.bind(calls.free, "curl_free");
    });
}

std::optional<std::string> part(const CurlUrlCalls& curl, CURLU* url, CURLUPart which) {
    char* value = nullptr;
    if (curl.get(url, which, &value, 0) != CURLUE_OK || value == nullptr) {
        return std::nullopt;
    }
    std::string result(value);
    curl.free(value);
    return result;
}

int hexValue(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    return -1;
}

bool isLoopbackAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

// The hosts file can point any name anywhere, "localhost" too: it counts only while every
// address it resolves to is a loopback one.
bool resolvesToLoopbackOnly(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    bool loopback = true;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        loopback = loopback && entry->ai_addr != nullptr && isLoopbackAddress(entry->ai_addr);
    }
    ::freeaddrinfo(found);
    return loopback;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    const CurlUrlCalls* curl = curlUrl();
    if (curl == nullptr) {
        return std::nullopt;
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl->create(), curl->cleanup);
    if (!handle) {
        return std::nullopt;
    }
    const std::string copy(text);
    if (curl->set(handle.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    Url url;
    auto scheme = part(*curl, handle.get(), CURLUPART_SCHEME);
    auto host = part(*curl, handle.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) {
        return std::nullopt;
    }
    url.scheme = lower(*scheme);
    url.host = lower(*host);
    if (url.host.size() > 2 && url.host.front() == '[' && url.host.back() == ']') {
        url.host = url.host.substr(1, url.host.size() - 2);
    }
    if (auto port = part(*curl, handle.get(), CURLUPART_PORT)) {
        url.port = std::stoi(*port);
    }
    url.path = part(*curl, handle.get(), CURLUPART_PATH).value_or("/");
    url.query = part(*curl, handle.get(), CURLUPART_QUERY).value_or("");
    return url;
}

bool Url::isLoopback() const {
    // Only a complete address literal is an address: "127.0.0.1.example.net" is a name.
    if (in_addr v4{}; ::inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    if (in6_addr v6{}; ::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return host == "localhost" && resolvesToLoopbackOnly(host);
}

bool Url::isSecureOrLoopback() const {
    return scheme == "https" || (scheme == "http" && isLoopback());
}

int Url::effectivePort() const {
    if (port) {
        return *port;
    }
    return scheme == "https" ? 443 : scheme == "http" ? 80 : 0;
}

bool Url::sameOrigin(const Url& other) const {
    return scheme == other.scheme && host == other.host && effectivePort() == other.effectivePort();
}

namespace {

std::string percentEncoded(std::string_view text, std::string_view alsoKept) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) || character == '-' || character == '.' || character == '_' || character == '~' ||
            (byte < 0x80 && alsoKept.find(character) != std::string_view::npos)) {
            result.push_back(character);
        } else {
            result.push_back('%');
            result.push_back(digits[byte >> 4]);
            result.push_back(digits[byte & 0x0F]);
        }
    }
    return result;
}

} // namespace

std::string percentEncodeComponent(std::string_view text) {
    return percentEncoded(text, {});
}

std::string percentEncodePathSegment(std::string_view text) {
    return percentEncoded(text, "!$&'()*+,;=:@");
}

std::string percentDecode(std::string_view text, bool plusAsSpace) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '%' && index + 2 < text.size()) {
            const int high = hexValue(text[index + 1]);
            const int low = hexValue(text[index + 2]);
            if (high >= 0 && low >= 0) {
                result.push_back(static_cast<char>(high * 16 + low));
                index += 2;
                continue;
            }
        }
        result.push_back(plusAsSpace && character == '+' ? ' ' : character);
    }
    return result;
}

} // namespace platform
