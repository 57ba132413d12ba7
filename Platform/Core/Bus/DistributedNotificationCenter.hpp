#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A broadcast by name that reaches every process of the user, standing in for the platform's
// distributed notification center. A notification carries its name only: no object, no
// user information.
//
// How names travel (the one place this is written down, shared by every program of the suite):
// each notification is one D-Bus signal on the session bus,
//   path      "/com/ruvazevu/suite"
//   interface "com.ruvazevu.suite.DistributedNotifications"
//   member    "Posted"
//   argument  one string (signature "s"): the notification name, exactly as posted, for
//             example "com.ruvazevu.suite.telemetryUpdated" or
//             "com.ruvazevu.suite.command.orvonotch".
// Receivers match on the name alone, and only act on signals whose sender connection belongs
// to their own Unix user (org.freedesktop.DBus.GetConnectionUnixUser).
class DistributedNotificationCenter {
public:
    using Observer = std::function<void(const std::string& name)>;
    // Also receives the text a notification carries as its object, when it carries one.
    using ObjectObserver = std::function<void(const std::string& name, const std::optional<std::string>& object)>;
    using Token = std::uint64_t;

    virtual ~DistributedNotificationCenter() = default;

    // Delivers at once; observers of every process of the user (this one included) see it. The
    // object travels as a second string argument of the same signal.
    virtual void post(std::string_view name, std::optional<std::string_view> object) = 0;
    void post(std::string_view name) { post(name, std::nullopt); }
    // Observers run on the center's own delivery thread, never on the poster's; callers hand
    // the event on to their own queue. An observer may run once more while it is being removed
    // on another thread, so it must not own what it refers to.
    virtual Token addObserver(std::string name, ObjectObserver observer) = 0;
    Token addObserver(std::string name, Observer observer) {
        return addObserver(
            std::move(name),
            ObjectObserver([observer = std::move(observer)](const std::string& posted,
                                                            const std::optional<std::string>&) { observer(posted); }));
    }
    // Removing an unknown or already removed token does nothing.
    virtual void removeObserver(Token token) = 0;
    // False for a center that cannot reach any bus: posting and observing are quiet no-ops.
    virtual bool isConnected() const = 0;

    // addObserver whose removal is tied to the returned subscription's lifetime; the
    // subscription must not outlive the center.
    template <typename AnyObserver>
    [[nodiscard]] Subscription observe(std::string name, AnyObserver observer) {
        const Token token = addObserver(std::move(name), std::move(observer));
        return Subscription([this, token] { removeObserver(token); });
    }
};

// The center when no bus is reachable: everything is a quiet no-op.
class NullDistributedNotificationCenter final : public DistributedNotificationCenter {
public:
    using DistributedNotificationCenter::addObserver;
    using DistributedNotificationCenter::post;
    void post(std::string_view, std::optional<std::string_view>) override {}
    Token addObserver(std::string, ObjectObserver) override { return ++m_lastToken; }
    void removeObserver(Token) override {}
    bool isConnected() const override { return false; }

private:
    std::atomic<Token> m_lastToken = 0;
};

// The user's session bus when one is reachable, else the null center (logged once to the
// system log with the reason).
std::unique_ptr<DistributedNotificationCenter> openDistributedNotificationCenter();

} // namespace platform
