#include "fuzz/FuzzTargets.hpp"

#include "ViruVor/Cloud/CreditsAccount/DovuLoopbackHTTP.hpp"
#include "fuzz/FuzzSupport.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fuzzing {
namespace {

constexpr const char* kState = "fuzz-state";

// Plays one browser request: sends `request`, ends its side and reads the reply to the end.
void sendRequest(std::uint16_t port, std::string_view request) {
    const int socketFD = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(socketFD, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::size_t sent = 0;
        while (sent < request.size()) {
            const auto count = ::send(socketFD, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(count);
        }
        ::shutdown(socketFD, SHUT_WR);
        char reply[4096];
        while (::recv(socketFD, reply, sizeof reply, 0) > 0) {
        }
    }
    ::close(socketFD);
}

} // namespace

// One request to the browser sign-in's loopback listener, as any local program may send it, and
// then the sign-in page's own callback: the loop answers the first and, unless it carried the
// sign-in's state, goes on waiting and takes the second.
void fuzzLoopbackHttp(std::string_view data) {
    auto listener = dovu::DovuLoopbackHTTP::bindEphemeralLoopback();
    require(listener.hasValue(), "a loopback listener can be bound");
    dovu::DovuLoopbackCancelSignal cancel;

    std::thread browser([&] {
        sendRequest(listener->port, data);
        sendRequest(listener->port, std::string("GET /?code=follow-up&state=") + kState + " HTTP/1.1\r\n\r\n");
        cancel.cancel();
    });
    const auto result = dovu::DovuLoopbackHTTP::blockingAcceptLoop(listener->fd, kState, 5, cancel);
    if (result) {
        ::close(result->clientFD);
    }
    // Closed before the join: a callback still queued behind a loop that has ended is refused.
    ::close(listener->fd);
    browser.join();
    // Only the sign-in's state ends the wait, and a request spells it literally or with escapes.
    const bool mayCarryState = data.find(kState) != std::string_view::npos || data.find('%') != std::string_view::npos;
    require(mayCarryState || (result && result->code == "follow-up"),
            "a request without the sign-in's state leaves it waiting for its own callback");
}

} // namespace fuzzing
