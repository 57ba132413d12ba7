#pragma once

#include "Platform/Core/Network/HttpTransport.hpp"

namespace platform {

// HttpTransport on libcurl: one easy handle per transfer, so it may be used from several
// threads at once.
class CurlHttpTransport final : public HttpTransport {
public:
    // Bodies collected by send() beyond this size fail with "tooLarge".
    explicit CurlHttpTransport(std::size_t maxBodyBytes = 32u << 20);

    Result<HttpResponse> send(const HttpRequest& request) override;
    Result<HttpResponse> stream(const HttpRequest& request, const HeadHandler& onHead,
                                const ChunkHandler& onChunk) override;

private:
    std::size_t m_maxBodyBytes;
};

} // namespace platform
