#pragma once

#include "Platform/UI/Windowing/SwayIpcMessage.hpp"

#include <chrono>
#include <optional>
#include <string>

namespace platform::ui {

// A connection to sway's IPC socket, closed when it goes.
class SwayIpcSocket {
public:
    // sway answers at once; a window manager that hangs must not hang the island with it.
    static constexpr std::chrono::milliseconds replyLimit{500};

    SwayIpcSocket() = default;
    // Connects to the socket at `path`; isOpen() tells whether that worked.
    explicit SwayIpcSocket(const std::string& path);
    SwayIpcSocket(SwayIpcSocket&& other) noexcept;
    SwayIpcSocket& operator=(SwayIpcSocket&& other) noexcept;
    ~SwayIpcSocket() { close(); }

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void close();

    bool send(const SwayIpcMessage& message);
    // Reads what has arrived into `reader` without waiting (or waiting up to `wait` for the first
    // bytes); false once the peer has gone.
    bool receive(SwayIpcMessageReader& reader, std::chrono::milliseconds wait = {});
    // Sends `request` and waits up to replyLimit for the reply of its type; what `reader` holds
    // after the reply stays there. A reply that does not come closes the connection.
    std::optional<std::string> ask(const SwayIpcMessage& request, SwayIpcMessageReader& reader);

private:
    int m_fd = -1;
};

} // namespace platform::ui
