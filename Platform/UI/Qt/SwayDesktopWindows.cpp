#include "Platform/UI/Qt/SwayDesktopWindows.hpp"

#include "Platform/UI/Windowing/SwayIpcMessage.hpp"
#include "Platform/UI/Windowing/SwayTree.hpp"

#include <QSocketNotifier>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::ui {
namespace {

// sway answers at once; a window manager that hangs must not hang the island with it.
constexpr std::chrono::milliseconds replyLimit{500};

// A connection to the socket, closed when it goes.
class Socket {
public:
    Socket() = default;
    explicit Socket(const std::string& path) {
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
    Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            close();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~Socket() { close(); }

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    bool send(const SwayIpcMessage& message) {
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

    // Reads what has arrived into `reader` without waiting (or waiting up to `wait` for the first
    // bytes); false once the peer has gone.
    bool receive(SwayIpcMessageReader& reader, std::chrono::milliseconds wait = {}) {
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

    // Sends `request` and waits for the reply of its type; what `reader` holds after the reply
    // stays there.
    std::optional<std::string> ask(const SwayIpcMessage& request, SwayIpcMessageReader& reader) {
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

private:
    int m_fd = -1;
};

bool succeeded(const std::optional<std::string>& reply) {
    const auto answer = nlohmann::json::parse(reply.value_or(""), nullptr, false);
    const auto success = answer.is_object() ? answer.find("success") : answer.end();
    return success != answer.end() && success->is_boolean() && success->get<bool>();
}

std::string changeOf(const std::string& payload) {
    const auto event = nlohmann::json::parse(payload, nullptr, false);
    if (!event.is_object()) {
        return {};
    }
    const auto change = event.find("change");
    return change != event.end() && change->is_string() ? change->get<std::string>() : std::string();
}

} // namespace

// Two connections: requests wait for their replies on one, and the subscribed events arrive on
// the other, so a reply never has to be picked out from between events.
class SwayDesktopWindows::Connections {
public:
    std::string path;
    Socket query;
    Socket events;
    SwayIpcMessageReader eventReader;
    std::unique_ptr<QSocketNotifier> notifier;
};

std::unique_ptr<DesktopWindows> SwayDesktopWindows::open(const std::string& socketPath) {
    auto connections = std::make_unique<Connections>();
    connections->path = socketPath;
    connections->query = Socket(socketPath);
    connections->events = Socket(socketPath);
    if (!connections->query.isOpen() || !connections->events.isOpen()) {
        return nullptr;
    }
    if (!succeeded(connections->events.ask({SwayIpcMessage::subscribe, R"(["window","workspace"])"},
                                           connections->eventReader))) {
        return nullptr;
    }
    return std::unique_ptr<DesktopWindows>(new SwayDesktopWindows(std::move(connections)));
}

SwayDesktopWindows::SwayDesktopWindows(std::unique_ptr<Connections> connections)
    : m_connections(std::move(connections)) {
    m_connections->notifier = std::make_unique<QSocketNotifier>(m_connections->events.fd(), QSocketNotifier::Read);
    QObject::connect(m_connections->notifier.get(), &QSocketNotifier::activated, m_connections->notifier.get(),
                     [this] { readEvents(); });
    // Events that came with the subscription's reply wait in the reader already.
    readEvents();
}

SwayDesktopWindows::~SwayDesktopWindows() = default;

void SwayDesktopWindows::readEvents() {
    auto& connections = *m_connections;
    const bool open = connections.events.receive(connections.eventReader);
    bool windowsChanged = false;
    while (auto message = connections.eventReader.next()) {
        const std::string change = changeOf(message->payload);
        if (message->type == SwayIpcMessage::windowEvent) {
            // Titles, marks and urgency move no window.
            if (change == "focus") {
                tellActiveWindowChanged();
            }
            windowsChanged = windowsChanged || (change != "title" && change != "mark" && change != "urgent");
        } else if (message->type == SwayIpcMessage::workspaceEvent) {
            if (change == "focus") {
                tellWorkspaceChanged();
            }
            windowsChanged = windowsChanged || change == "focus" || change == "move";
        }
    }
    if (!open || connections.eventReader.isCorrupt()) {
        connections.notifier->setEnabled(false);
    }
    if (windowsChanged) {
        tellWindowsChangedSoon();
    }
}

bool SwayDesktopWindows::hasFullScreenWindow(const ScreenDescription& screen) {
    auto& query = m_connections->query;
    if (!query.isOpen()) {
        query = Socket(m_connections->path);
    }
    SwayIpcMessageReader reader;
    const auto tree = query.ask({SwayIpcMessage::getTree, {}}, reader);
    return tree && coversScreen(swayFullScreenWindows(*tree, screen, ::getpid()), screen);
}

} // namespace platform::ui
