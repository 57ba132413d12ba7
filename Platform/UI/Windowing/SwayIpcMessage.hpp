#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

// One message of the sway window manager's IPC socket: the magic "i3-ipc", the payload's length
// and the message type as 32-bit numbers in the machine's own byte order, then the payload
// (JSON). Events are the replies whose type has the high bit set.
struct SwayIpcMessage {
    enum Type : std::uint32_t {
        runCommand = 0,
        subscribe = 2,
        getTree = 4,
        workspaceEvent = 0x80000000,
        windowEvent = 0x80000003,
    };

    std::uint32_t type = 0;
    std::string payload;

    std::string encoded() const;
};

// Splits the bytes read from the socket into messages, however the reads cut them.
class SwayIpcMessageReader {
public:
    void append(std::string_view bytes) { m_buffer.append(bytes); }
    // The next whole message, if one has arrived.
    std::optional<SwayIpcMessage> next();
    // The stream does not start with the magic: nothing after it can be trusted.
    bool isCorrupt() const { return m_corrupt; }

private:
    std::string m_buffer;
    bool m_corrupt = false;
};

} // namespace platform::ui
