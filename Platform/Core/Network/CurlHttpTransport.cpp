#include "Platform/Core/Network/CurlHttpTransport.hpp"

#include "Platform/Core/Network/Url.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How often a transfer that hears nothing looks at its cancellation and its idle limit.
constexpr std::chrono::milliseconds kWatchInterval{50};

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// State of one transfer, shared with curl's callbacks.
struct Transfer {
    const HttpRequest* request = nullptr;
    const HttpTransport::HeadHandler* onHead = nullptr;
    const HttpTransport::ChunkHandler* onChunk = nullptr;
    CURL* handle = nullptr;
    std::size_t maxBodyBytes = 0;
    HttpResponse response;
    bool headDelivered = false;
    bool stoppedByConsumer = false;
    bool tooLarge = false;
    // When a byte last moved either way, and the counts it was read from.
    Clock::time_point lastActivity = Clock::now();
    curl_off_t bytesDown = 0;
    curl_off_t bytesUp = 0;

    void deliverHead() {
        if (headDelivered) {
            return;
        }
        headDelivered = true;
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        if (onHead != nullptr && *onHead) {
            (*onHead)(response);
        }
    }
};

size_t onHeaderLine(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    transfer.lastActivity = Clock::now();
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new status line (after a 100 Continue, say) starts the header list again.
        transfer.response.headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        transfer.response.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const std::string_view chunk(data, size * count);
    transfer.deliverHead();
    if (transfer.onChunk != nullptr) {
        if (!(*transfer.onChunk)(chunk)) {
            transfer.stoppedByConsumer = true;
            return CURL_WRITEFUNC_ERROR;
        }
        return chunk.size();
    }
    if (transfer.response.body.size() + chunk.size() > transfer.maxBodyBytes) {
        transfer.tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.response.body.append(chunk);
    return chunk.size();
}

int onProgress(void* context, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto& transfer = *static_cast<Transfer*>(context);
    if (down != transfer.bytesDown || up != transfer.bytesUp) {
        transfer.bytesDown = down;
        transfer.bytesUp = up;
        transfer.lastActivity = Clock::now();
    }
    const auto& isCancelled = transfer.request->isCancelled;
    return isCancelled && isCancelled() ? 1 : 0;
}

std::string secondsText(std::chrono::milliseconds duration) {
    const auto tenths = (duration.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

enum class WatchOutcome { finished, cancelled, idle };

// Runs the transfer on a multi handle so that it wakes at least every kWatchInterval: a
// cancellation ends it at once, and an idle limit is measured from the last byte, not from the
// start, so a stream that keeps talking is never cut.
WatchOutcome runWatched(CURL* curl, Transfer& transfer, CURLcode& code) {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK) {
        code = CURLE_OUT_OF_MEMORY;
        return WatchOutcome::finished;
    }
    const auto& request = *transfer.request;
    const bool idleLimited = request.timeoutKind == HttpTimeoutKind::idle;
    auto outcome = WatchOutcome::finished;
    int running = 1;
    code = CURLE_OK;
    while (true) {
        if (const auto status = curl_multi_perform(multi.get(), &running); status != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            break;
        }
        if (request.isCancelled && request.isCancelled()) {
            outcome = WatchOutcome::cancelled;
            break;
        }
        auto wait = kWatchInterval;
        if (idleLimited) {
            const auto silent =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - transfer.lastActivity);
            if (silent >= request.timeout) {
                outcome = WatchOutcome::idle;
                break;
            }
            wait = std::min(wait, request.timeout - silent);
        }
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(std::max<std::int64_t>(wait.count(), 1)), nullptr);
    }
    if (outcome == WatchOutcome::finished && running == 0) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                code = message->data.result;
            }
        }
    }
    curl_multi_remove_handle(multi.get(), curl);
    return outcome;
}

Error errorFor(CURLcode code, const char* detail) {
    std::string message = detail != nullptr && *detail != '\0' ? detail : curl_easy_strerror(code);
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return makeError(std::string(HttpErrorCode::timedOut), message);
    case CURLE_ABORTED_BY_CALLBACK:
        return makeError(std::string(HttpErrorCode::cancelled), "the transfer was cancelled");
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return makeError(std::string(HttpErrorCode::cannotConnect), message);
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return makeError(std::string(HttpErrorCode::invalidURL), message);
    default:
        return makeError(std::string(HttpErrorCode::transport), message);
    }
}

Result<HttpResponse> perform(const HttpRequest& request, const HttpTransport::HeadHandler* onHead,
                             const HttpTransport::ChunkHandler* onChunk, std::size_t maxBodyBytes) {
    initialiseCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) {
        return makeError(std::string(HttpErrorCode::transport), "cannot start a transfer");
    }
    CURL* curl = handle.get();

    Transfer transfer;
    transfer.request = &request;
    transfer.onHead = onHead;
    transfer.onChunk = onChunk;
    transfer.handle = curl;
    transfer.maxBodyBytes = maxBodyBytes;

    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(nullptr, curl_slist_free_all);
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headerList.reset(curl_slist_append(headerList.release(), line.c_str()));
    }
    // Without this curl would wait for a 100 Continue before sending larger bodies.
    headerList.reset(curl_slist_append(headerList.release(), "Expect:"));

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Plain http is allowed only because the peer is this machine: a proxy, from the environment
    // or curl's defaults, may be another one and would carry the credentials in the clear.
    if (const auto url = Url::parse(request.url); url && url->isLoopback()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());
    if (request.timeoutKind == HttpTimeoutKind::total) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    CURLcode code = CURLE_OK;
    switch (runWatched(curl, transfer, code)) {
    case WatchOutcome::cancelled:
        return makeError(std::string(HttpErrorCode::cancelled), "the transfer was cancelled");
    case WatchOutcome::idle:
        return makeError(std::string(HttpErrorCode::timedOut), "no data moved for " + secondsText(request.timeout));
    case WatchOutcome::finished:
        break;
    }
    if (transfer.stoppedByConsumer) {
        return std::move(transfer.response);
    }
    if (transfer.tooLarge) {
        return makeError(std::string(HttpErrorCode::tooLarge),
                         "the reply is larger than " + std::to_string(maxBodyBytes) + " bytes");
    }
    if (code != CURLE_OK) {
        return errorFor(code, errorText);
    }
    transfer.deliverHead();
    return std::move(transfer.response);
}

} // namespace

CurlHttpTransport::CurlHttpTransport(std::size_t maxBodyBytes) : m_maxBodyBytes(maxBodyBytes) {}

Result<HttpResponse> CurlHttpTransport::send(const HttpRequest& request) {
    return perform(request, nullptr, nullptr, m_maxBodyBytes);
}

Result<HttpResponse> CurlHttpTransport::stream(const HttpRequest& request, const HeadHandler& onHead,
                                               const ChunkHandler& onChunk) {
    return perform(request, &onHead, &onChunk, m_maxBodyBytes);
}

} // namespace platform
