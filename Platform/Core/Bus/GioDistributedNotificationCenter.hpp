#pragma once

#include "Platform/Core/Bus/DistributedNotificationCenter.hpp"
#include "Platform/Core/Result.hpp"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Who can connect to a bus, and so whether its signals need their senders checked.
enum class BusUsers {
    // A session bus under its default policy admits the connections of the user it runs as only.
    owner,
    // Connections of other users are admitted too (a system bus, a policy that allows others).
    anyone,
};

// Distributed notifications as signals on a D-Bus bus (see DistributedNotificationCenter.hpp
// for the wire form), through GIO. One connection of the center's own posts and receives; its
// signals are delivered on a thread of the center's. Signals from connections of another Unix
// user never reach an observer: on a bus that admits its owner only and runs as this user, every
// sender is this user, which is decided once when connecting; on any other bus the delivery
// thread asks the bus who each sender is, and a sender it cannot tell (one that has already gone,
// as a one-shot sender such as dbus-send does at once) is refused with a line in `log`.
class GioDistributedNotificationCenter final : public DistributedNotificationCenter {
public:
    // Where the center tells what it refused and why; called on the delivery thread. Without one
    // the lines go to the system log.
    using Log = std::function<void(const std::string& line)>;

    // The user's session bus ($DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus).
    static Result<std::unique_ptr<GioDistributedNotificationCenter>> connectToSessionBus(Log log = {});
    // A bus at an explicit D-Bus address.
    static Result<std::unique_ptr<GioDistributedNotificationCenter>>
    connect(const std::string& address, BusUsers users = BusUsers::anyone, Log log = {});

    ~GioDistributedNotificationCenter() override;

    using DistributedNotificationCenter::addObserver;
    using DistributedNotificationCenter::post;
    void post(std::string_view name, std::optional<std::string_view> object) override;
    Token addObserver(std::string name, ObjectObserver observer) override;
    void removeObserver(Token token) override;
    bool isConnected() const override { return true; }

    struct Implementation;

private:
    explicit GioDistributedNotificationCenter(std::unique_ptr<Implementation> implementation);

    std::unique_ptr<Implementation> m_implementation;
};

} // namespace platform
