#include "Platform/UI/Windowing/SwayIpcSocket.hpp"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace platform::ui {

SwayIpcSocket::SwayIpcSocket(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close();
    }
}

SwayIpcSocket::SwayIpcSocket(SwayIpcSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

SwayIpcSocket& SwayIpcSocket::operator=(SwayIpcSocket&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void SwayIpcSocket::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool SwayIpcSocket::send(const SwayIpcMessage& message) {
    const std::string bytes = message.encoded();
    std::size_t sent = 0;
    while (isOpen() && sent < bytes.size()) {
        const ssize_t count = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            close();
            return false;
        }
        sent += std::size_t(count);
    }
    return isOpen();
}

bool SwayIpcSocket::receive(SwayIpcMessageReader& reader, std::chrono::milliseconds wait) {
    pollfd ready{m_fd, POLLIN, 0};
    if (::poll(&ready, 1, int(wait.count())) <= 0) {
        return isOpen();
    }
    char buffer[16384];
    while (isOpen()) {
        const ssize_t count = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count > 0) {
            reader.append({buffer, std::size_t(count)});
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                close();
            }
            break;
        }
    }
    return isOpen();
}

std::optional<std::string> SwayIpcSocket::ask(const SwayIpcMessage& request, SwayIpcMessageReader& reader) {
    if (!send(request)) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + replyLimit;
    while (isOpen() && !reader.isCorrupt()) {
        while (auto message = reader.next()) {
            if (message->type == request.type) {
                return std::move(message->payload);
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        receive(reader, left);
    }
    // A reply cut off or late would answer the next request: start that one afresh.
    close();
    return std::nullopt;
}

} // namespace platform::ui
