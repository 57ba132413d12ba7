#pragma once

#include "Platform/Core/Result.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What a request's time-out limits: the whole transfer, or each silence in it.
enum class HttpTimeoutKind {
    total, // the transfer fails once it has taken that long in all
    idle,  // it fails only after that long without a byte moving either way, however long it runs
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    std::chrono::milliseconds timeout{60'000};
    HttpTimeoutKind timeoutKind = HttpTimeoutKind::total;
    // Polled while the transfer runs, at least every 50 ms; returning true ends it with the
    // error "cancelled".
    std::function<bool()> isCancelled;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body;

    // The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

// What a transfer that got no complete reply failed with (the Error's code).
namespace HttpErrorCode {
inline constexpr std::string_view cannotConnect = "cannotConnect";
inline constexpr std::string_view timedOut = "timedOut";
inline constexpr std::string_view cancelled = "cancelled";
inline constexpr std::string_view tooLarge = "tooLarge";
inline constexpr std::string_view invalidURL = "invalidURL";
inline constexpr std::string_view transport = "transport";
} // namespace HttpErrorCode

// Blocking HTTP(S) for the cloud clients; callers run it off the UI thread. Only http and
// https are spoken and redirects are not followed, so a request's credentials never travel
// to a host the caller did not name.
class HttpTransport {
public:
    // Called once the status line and headers are in; the response carries no body yet.
    using HeadHandler = std::function<void(const HttpResponse& head)>;
    // Called for each piece of the body as it arrives; returning false stops the transfer,
    // which then ends normally with what arrived so far.
    using ChunkHandler = std::function<bool(std::string_view chunk)>;

    virtual ~HttpTransport() = default;

    // Sends the request and waits for the whole reply. A reply of any status is a value.
    virtual Result<HttpResponse> send(const HttpRequest& request) = 0;

    // Sends the request and hands the body on as it arrives instead of collecting it.
    virtual Result<HttpResponse> stream(const HttpRequest& request, const HeadHandler& onHead,
                                        const ChunkHandler& onChunk) = 0;
};

} // namespace platform
