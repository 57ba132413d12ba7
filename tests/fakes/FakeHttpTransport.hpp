#pragma once

#include "Platform/Core/Network/HttpTransport.hpp"

#include <deque>
#include <mutex>
#include <vector>

namespace fakes {

// Answers each request with the next scripted reply (or error) and records what was sent.
class FakeHttpTransport final : public platform::HttpTransport {
public:
    using Reply = platform::Result<platform::HttpResponse>;

    void enqueue(Reply reply) {
        std::lock_guard lock(m_mutex);
        m_replies.push_back(std::move(reply));
    }
    void enqueueJSON(int status, std::string body, platform::HttpHeaders headers = {}) {
        enqueue(platform::HttpResponse{status, std::move(headers), std::move(body)});
    }
    std::vector<platform::HttpRequest> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    Reply send(const platform::HttpRequest& request) override {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        if (m_replies.empty()) {
            return platform::makeError("transport", "no scripted reply left");
        }
        auto reply = std::move(m_replies.front());
        m_replies.pop_front();
        return reply;
    }
    Reply stream(const platform::HttpRequest& request, const HeadHandler& onHead,
                 const ChunkHandler& onChunk) override {
        auto reply = send(request);
        if (reply) {
            onHead(*reply);
            onChunk(reply->body);
        }
        return reply;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Reply> m_replies;                   // Guarded by m_mutex.
    std::vector<platform::HttpRequest> m_requests; // Guarded by m_mutex.
};

} // namespace fakes
