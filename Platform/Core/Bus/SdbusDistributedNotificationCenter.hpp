#pragma once

#include "Platform/Core/Bus/DistributedNotificationCenter.hpp"
#include "Platform/Core/Result.hpp"

#include <memory>

namespace platform {

// Distributed notifications as signals on a D-Bus bus (see DistributedNotificationCenter.hpp
// for the wire form), on sdbus-c++. One connection posts and receives on its own event-loop
// thread; a second one, used only from that thread, asks the bus who sent a signal. Signals
// from connections of another Unix user are dropped before any observer sees them.
class SdbusDistributedNotificationCenter final : public DistributedNotificationCenter {
public:
    // The user's session bus ($DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus).
    static Result<std::unique_ptr<SdbusDistributedNotificationCenter>> connectToSessionBus();
    // A bus at an explicit D-Bus address.
    static Result<std::unique_ptr<SdbusDistributedNotificationCenter>> connect(const std::string& address);

    ~SdbusDistributedNotificationCenter() override;

    using DistributedNotificationCenter::addObserver;
    using DistributedNotificationCenter::post;
    void post(std::string_view name, std::optional<std::string_view> object) override;
    Token addObserver(std::string name, ObjectObserver observer) override;
    void removeObserver(Token token) override;
    bool isConnected() const override { return true; }

    struct Implementation;

private:
    explicit SdbusDistributedNotificationCenter(std::unique_ptr<Implementation> implementation);

    std::unique_ptr<Implementation> m_implementation;
};

} // namespace platform
