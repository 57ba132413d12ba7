#pragma once

#include "ViruVor/Cloud/CreditsAccount/DovuCreditsError.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace dovu {

// Wakes a server loop blocked in poll() when the sign-in is cancelled: the flag is set and one
// byte goes down a pipe the loop watches.
class DovuLoopbackCancelSignal {
public:
    DovuLoopbackCancelSignal();
    ~DovuLoopbackCancelSignal();
    DovuLoopbackCancelSignal(const DovuLoopbackCancelSignal&) = delete;
    DovuLoopbackCancelSignal& operator=(const DovuLoopbackCancelSignal&) = delete;

    void cancel();
    void close();
    bool isCancelled() const;
    int readDescriptor() const;

private:
    mutable std::mutex m_mutex;
    int m_readFD = -1;  // Guarded by m_mutex.
    int m_writeFD = -1; // Guarded by m_mutex.
    bool m_cancelled = false;
};

// The browser came back with a one-time code; its connection stays open for the final page.
struct DovuLoopbackCallbackHit {
    std::string code;
    int clientFD = -1;
};

// A minimal HTTP server on 127.0.0.1 for the browser sign-in's redirect.
struct DovuLoopbackHTTP {
    struct Listener {
        int fd = -1;
        std::uint16_t port = 0;
    };

    // A non-blocking listening socket on a port the system picks.
    static platform::Result<Listener, DovuCreditsError> bindEphemeralLoopback();
    // The request target of the first request line (at most 8192 bytes are read).
    static std::optional<std::string> readRequestTarget(int fd);
    // Never raises SIGPIPE: a browser that closed its tab must not end the program.
    static void writeRawResponse(int fd, const std::string& text);
    // Blocks until a callback with `expectedState` brings a code or a refusal, or a failure, the
    // deadline or cancellation ends the wait. Requests without that state are answered with a
    // page and change nothing.
    static platform::Result<DovuLoopbackCallbackHit, DovuCreditsError>
    blockingAcceptLoop(int listenFD, const std::string& expectedState, double timeoutSeconds,
                       DovuLoopbackCancelSignal& cancelSignal);

    // One complete HTTP/1.1 reply with the small HTML page the browser shows.
    static std::string page(int status, const std::string& reason, const std::string& headingColour,
                            const std::string& title, const std::string& message);
    enum class Page { connected, redemptionFailed, declined, stateMismatch, missingCode, invalidRequest };
    static std::string page(Page which, DovuLanguage language, const std::string& declinedMessage = {});
};

} // namespace dovu
