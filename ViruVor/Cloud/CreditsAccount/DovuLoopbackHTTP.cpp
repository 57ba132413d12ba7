#include "ViruVor/Cloud/CreditsAccount/DovuLoopbackHTTP.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "Platform/Core/Text/Utf8.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace dovu {
namespace {

std::string trimmedText(std::string_view text) {
    return std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(text));
}

using Clock = std::chrono::steady_clock;

DovuCreditsError failed(const char* en, const char* tr) {
    return DovuCreditsError::signInFailed(dovuText(en, tr));
}

std::string escapedHTML(std::string_view text) {
    std::string result;
    for (const char character : text) {
        switch (character) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += character;
        }
    }
    return result;
}

std::map<std::string, std::string> queryParameters(const std::string& query) {
    std::map<std::string, std::string> parameters;
    std::size_t start = 0;
    while (start <= query.size() && !query.empty()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string_view item(query.data() + start, end - start);
        if (const auto equals = item.find('='); equals != std::string_view::npos) {
            parameters[platform::percentDecode(item.substr(0, equals))] =
                platform::percentDecode(item.substr(equals + 1));
        }
        start = end + 1;
    }
    return parameters;
}

void setTimeouts(int fd) {
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

std::string valueOr(const std::map<std::string, std::string>& parameters, const char* name) {
    const auto it = parameters.find(name);
    return it == parameters.end() ? std::string{} : it->second;
}

} // namespace

DovuLoopbackCancelSignal::DovuLoopbackCancelSignal() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_readFD = ends[0];
        m_writeFD = ends[1];
    }
}

DovuLoopbackCancelSignal::~DovuLoopbackCancelSignal() {
    close();
}

void DovuLoopbackCancelSignal::cancel() {
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_writeFD >= 0) {
        const char byte = 1;
        (void)::write(m_writeFD, &byte, 1);
    }
}

void DovuLoopbackCancelSignal::close() {
    std::lock_guard lock(m_mutex);
    for (int* end : {&m_readFD, &m_writeFD}) {
        if (*end >= 0) {
            ::close(*end);
            *end = -1;
        }
    }
}

bool DovuLoopbackCancelSignal::isCancelled() const {
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

int DovuLoopbackCancelSignal::readDescriptor() const {
    std::lock_guard lock(m_mutex);
    return m_readFD;
}

platform::Result<DovuLoopbackHTTP::Listener, DovuCreditsError> DovuLoopbackHTTP::bindEphemeralLoopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return failed("Could not open local loopback socket.", "Yerel bağlantı soketi açılamadı.");
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return failed("Could not bind loopback callback port.", "Yerel geri çağrı portu bağlanamadı.");
    }
    if (::listen(fd, 8) != 0) {
        ::close(fd);
        return failed("Could not listen on loopback callback port.", "Yerel geri çağrı portu dinlenemedi.");
    }
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ntohs(address.sin_port) == 0) {
        ::close(fd);
        return failed("Could not determine assigned loopback port.", "Atanan yerel port okunamadı.");
    }
    return Listener{fd, ntohs(address.sin_port)};
}

std::optional<std::string> DovuLoopbackHTTP::readRequestTarget(int fd) {
    std::string buffer;
    constexpr std::size_t limit = 8192;
    char chunk[limit];
    while (buffer.size() < limit) {
        const ssize_t count = ::recv(fd, chunk, limit - buffer.size(), 0);
        if (count <= 0) {
            break;
        }
        buffer.append(chunk, static_cast<std::size_t>(count));
        if (buffer.find("\r\n") != std::string::npos && platform::Utf8::isValid(buffer)) {
            break;
        }
    }
    if (!platform::Utf8::isValid(buffer)) {
        return std::nullopt;
    }
    const std::string line = buffer.substr(0, buffer.find("\r\n"));
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < line.size()) {
        const auto end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            pieces.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    return pieces[1];
}

void DovuLoopbackHTTP::writeRawResponse(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::send(fd, text.data() + written, text.size() - written, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

std::string DovuLoopbackHTTP::page(int status, const std::string& reason, const std::string& headingColour,
                                   const std::string& title, const std::string& message) {
    const auto escapedTitle = escapedHTML(title);
    const std::string body =
        "<!doctype html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>" + escapedTitle +
        "</title></head>\n<body "
        "style=\"font-family:-apple-system,BlinkMacSystemFont,system-ui,sans-serif;background:#0d0e1a;color:#f8fafc;"
        "padding:48px;text-align:center;line-height:1.5\">\n<div style=\"max-width:460px;margin:0 "
        "auto;padding:28px;border-radius:16px;background:rgba(255,255,255,0.06);border:1px solid "
        "rgba(255,255,255,0.14)\">\n<h2 style=\"color:" +
        headingColour + ";margin:0 0 12px 0\">" + escapedTitle +
        "</h2>\n<p style=\"color:rgba(255,255,255,0.78);margin:0\">" + escapedHTML(message) +
        "</p>\n</div>\n</body>\n</html>";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string DovuLoopbackHTTP::page(Page which, DovuLanguage language, const std::string& declinedMessage) {
    const auto text = [language](const char* en, const char* tr) { return dovuText(en, tr, std::nullopt, language); };
    switch (which) {
    case Page::connected:
        return page(200, "OK", "#3ee6a8", text("✓ Ruvazevu Account Connected", "✓ Ruvazevu Hesabı Bağlandı"),
                    text("Your shared credits are ready across all Ruvazevu apps. You can close this browser tab.",
                         "Ortak kredileriniz tüm Ruvazevu uygulamalarında kullanıma hazır. Bu tarayıcı sekmesini "
                         "kapatabilirsiniz."));
    case Page::redemptionFailed:
        return page(400, "Bad Request", "#ff647c",
                    text("Connection code expired or invalid", "Bağlantı kodu geçersiz veya süresi doldu"),
                    text("Please return to your Ruvazevu app and click Connect again.",
                         "Lütfen Ruvazevu uygulamanıza dönüp yeniden Bağlan düğmesine tıklayın."));
    case Page::declined:
        return page(400, "Bad Request", "#ff647c", text("Connection declined", "Bağlantı reddedildi"), declinedMessage);
    case Page::stateMismatch:
        return page(400, "Bad Request", "#ff647c", text("Connection verification failed", "Bağlantı doğrulanamadı"),
                    text("Security state mismatch. Please close this tab and try again.",
                         "Güvenlik durumu uyuşmadı. Bu sekmeyi kapatıp yeniden deneyebilirsiniz."));
    case Page::missingCode:
        return page(400, "Bad Request", "#ffb84d", text("Missing authorization code", "Yetkilendirme kodu eksik"),
                    text("You can close this tab and try connecting again.",
                         "Bu sekmeyi kapatıp yeniden bağlanmayı deneyebilirsiniz."));
    case Page::invalidRequest:
        return page(400, "Bad Request", "#ff647c", text("Invalid request", "Geçersiz istek"),
                    text("You can close this tab and try again.", "Bu sekmeyi kapatıp yeniden deneyebilirsiniz."));
    }
    return {};
}

platform::Result<DovuLoopbackCallbackHit, DovuCreditsError>
DovuLoopbackHTTP::blockingAcceptLoop(int listenFD, const std::string& expectedState, double timeoutSeconds,
                                     DovuLoopbackCancelSignal& cancelSignal) {
    const double wait = std::isnan(timeoutSeconds) ? 1.0 : std::max(timeoutSeconds, 1.0);
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    const DovuLanguage language = DovuLanguage::current();
    const auto cancelled = DovuCreditsError::of(DovuCreditsError::Kind::signInCancelled);
    const auto closeWith = [](int fd, const std::string& reply) {
        writeRawResponse(fd, reply);
        ::close(fd);
    };

    if (cancelSignal.isCancelled()) {
        return cancelled;
    }
    while (true) {
        const double remaining = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (remaining <= 0) {
            return DovuCreditsError::of(DovuCreditsError::Kind::signInTimedOut);
        }
        const int pipeFD = cancelSignal.readDescriptor();
        pollfd watched[2] = {{listenFD, POLLIN, 0}, {pipeFD, POLLIN, 0}};
        const int timeoutMs = static_cast<int>(std::clamp(remaining * 1000.0, 100.0, 60000.0));
        const int ready = ::poll(watched, pipeFD >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) {
                if (cancelSignal.isCancelled()) {
                    return cancelled;
                }
                continue;
            }
            return DovuCreditsError::signInFailed("Loopback poll error (" + std::to_string(errno) + ").");
        }
        if (cancelSignal.isCancelled() || (pipeFD >= 0 && watched[1].revents != 0)) {
            return cancelled;
        }
        if (ready == 0 || (watched[0].revents & POLLIN) == 0) {
            continue;
        }
        const int client = ::accept4(listenFD, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED) {
                continue;
            }
            return DovuCreditsError::signInFailed("Loopback accept error (" + std::to_string(errno) + ").");
        }
        setTimeouts(client);

        const auto target = readRequestTarget(client);
        if (!target) {
            ::close(client);
            continue;
        }
        const auto url = platform::Url::parse("http://127.0.0.1" + *target);
        if (!url || !target->starts_with('/')) {
            closeWith(client, page(Page::invalidRequest, language));
            continue;
        }
        if (url->path == "/favicon.ico" || url->path == "/robots.txt") {
            closeWith(client, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
            continue;
        }
        const auto parameters = queryParameters(url->query);
        const auto error = valueOr(parameters, "error");
        const auto code = trimmedText(valueOr(parameters, "code"));
        const auto state = trimmedText(valueOr(parameters, "state"));
        // Any program on this machine can reach the port: only a request carrying our own
        // sign-in page's state ends the wait, and every other one gets its page and is forgotten.
        const bool ours = !state.empty() && state == expectedState;
        if (!error.empty()) {
            const auto description =
                parameters.contains("error_description") ? parameters.at("error_description") : error;
            closeWith(client, page(Page::declined, language, description));
            if (ours) {
                return DovuCreditsError::signInFailed(description);
            }
            continue;
        }
        if (code.empty()) {
            closeWith(client, page(Page::missingCode, language));
            continue;
        }
        if (!ours) {
            closeWith(client, page(Page::stateMismatch, language));
            continue;
        }
        return DovuLoopbackCallbackHit{code, client};
    }
}

} // namespace dovu
