#pragma once

#include <sys/types.h>

namespace platform {

// Who listens on a loopback TCP port, read from /proc/net/tcp{,6} and the processes' open
// descriptors, so a client can tell its own user's server from another user's before it sends
// a secret there.
struct LoopbackListenerOwner {
    // True when a socket listening on 127.0.0.1 (or a wildcard address) at `port` belongs to
    // `user` and is held open by a process of that user.
    static bool isOwnedBy(int port, uid_t user);
};

} // namespace platform
