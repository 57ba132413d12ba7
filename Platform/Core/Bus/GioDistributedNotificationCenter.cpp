#include "Platform/Core/Bus/GioDistributedNotificationCenter.hpp"

#include "Platform/Core/Bus/GioBus.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <syslog.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

constexpr const char* objectPath = "/com/ruvazevu/suite";
constexpr const char* interfaceName = "com.ruvazevu.suite.DistributedNotifications";
constexpr const char* memberName = "Posted";
constexpr std::size_t senderCacheLimit = 1024;
constexpr auto senderQueryTimeout = std::chrono::seconds(2);

} // namespace

struct GioDistributedNotificationCenter::Implementation {
    struct Entry {
        Token token;
        std::string name;
        std::shared_ptr<ObjectObserver> observer;
    };

    gio::Ref<GDBusConnection> bus;
    // The delivery thread runs this context's loop; the signals are dispatched on it.
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    std::thread delivery;
    unsigned subscription = 0;
    const uid_t ownUser = ::getuid();
    GioDistributedNotificationCenter::Log log;
    // Set once before delivery starts: every connection of the bus is this user's.
    bool sendersAreOwnUser = false;

    // Unique bus names are never reused while the bus runs, so a sender's user can be kept.
    // Touched only on the delivery thread.
    std::unordered_map<std::string, uid_t> senderUsers;

    std::mutex mutex;
    Token lastToken = 0;        // Guarded by mutex.
    std::vector<Entry> entries; // Guarded by mutex.

    ~Implementation() {
        if (delivery.joinable()) {
            g_main_context_invoke(
                context,
                [](gpointer running) {
                    g_main_loop_quit(static_cast<GMainLoop*>(running));
                    return G_SOURCE_REMOVE;
                },
                loop);
            delivery.join();
        }
        if (subscription != 0) {
            g_dbus_connection_signal_unsubscribe(bus.get(), subscription);
        }
        bus.reset();
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    }

    void note(const std::string& line) const {
        if (log) {
            log(line);
        } else {
            ::syslog(LOG_NOTICE, "%s", line.c_str());
        }
    }

    std::optional<uid_t> userOf(const std::string& connection) {
        const gio::Variant reply =
            gio::call(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "GetConnectionUnixUser", g_variant_new("(s)", connection.c_str()), G_VARIANT_TYPE("(u)"),
                      static_cast<int>(std::chrono::milliseconds(senderQueryTimeout).count()));
        if (!reply) {
            return std::nullopt;
        }
        guint32 user = 0;
        g_variant_get(reply.get(), "(u)", &user);
        return static_cast<uid_t>(user);
    }

    bool isFromOwnUser(const std::string& sender) {
        if (sender.empty()) {
            return false;
        }
        if (sendersAreOwnUser) {
            return true;
        }
        if (auto known = senderUsers.find(sender); known != senderUsers.end()) {
            return known->second == ownUser;
        }
        const auto user = userOf(sender);
        if (!user) {
            // Gone already, or the bus would not say: not trusted.
            note("distributed notifications: refused a signal from " + sender +
                 ", whose user cannot be told (it may have left already)");
            return false;
        }
        if (senderUsers.size() >= senderCacheLimit) {
            senderUsers.clear();
        }
        senderUsers.emplace(sender, *user);
        return *user == ownUser;
    }

    void deliver(const char* sender, GVariant* parameters) {
        // The name, and for a notification posted with an object the object as a second string.
        const gsize count = g_variant_n_children(parameters);
        const auto textAt = [parameters, count](gsize index) -> std::optional<std::string> {
            if (index >= count) {
                return std::nullopt;
            }
            const gio::Variant child(g_variant_get_child_value(parameters, index));
            if (!g_variant_is_of_type(child.get(), G_VARIANT_TYPE_STRING)) {
                return std::nullopt;
            }
            return std::string(g_variant_get_string(child.get(), nullptr));
        };
        const std::optional<std::string> name = textAt(0);
        if (!name) {
            return;
        }
        const std::optional<std::string> object = textAt(1);
        if (!isFromOwnUser(sender != nullptr ? sender : "")) {
            return;
        }
        std::vector<Entry> matching;
        {
            std::lock_guard lock(mutex);
            for (const auto& entry : entries) {
                if (entry.name == *name) {
                    matching.push_back(entry);
                }
            }
        }
        for (const auto& entry : matching) {
            if (isObserving(entry.token)) {
                (*entry.observer)(*name, object);
            }
        }
    }

    bool isObserving(Token token) {
        std::lock_guard lock(mutex);
        return std::any_of(entries.begin(), entries.end(),
                           [token](const Entry& entry) { return entry.token == token; });
    }
};

namespace {

Result<std::unique_ptr<GioDistributedNotificationCenter::Implementation>>
makeImplementation(const std::string& address, BusUsers users, GioDistributedNotificationCenter::Log log) {
    auto implementation = std::make_unique<GioDistributedNotificationCenter::Implementation>();
    implementation->log = std::move(log);
    std::string failure;
    implementation->bus = gio::connectToBus(address, failure);
    if (!implementation->bus) {
        return makeError("busUnavailable", failure);
    }
    // The daemon may stop under the center (a session ending): notifications end here, the app
    // goes on.
    g_signal_connect(implementation->bus.get(), "closed",
                     G_CALLBACK(+[](GDBusConnection*, gboolean, GError* error, gpointer) {
                         ::syslog(LOG_NOTICE, "distributed notifications: the session bus connection ended: %s",
                                  error != nullptr ? error->message : "closed");
                     }),
                     nullptr);
    // Asking about every sender cannot work for one that posts and leaves at once (dbus-send),
    // so where the bus itself keeps other users out, nobody is asked about.
    if (users == BusUsers::owner) {
        implementation->sendersAreOwnUser = implementation->userOf("org.freedesktop.DBus") == implementation->ownUser;
        if (!implementation->sendersAreOwnUser) {
            implementation->note("distributed notifications: the session bus runs as another user; each sender is "
                                 "checked, and a post whose sender has left before that is refused");
        }
    }
    // Subscribed with the delivery thread's context as the default, so the signals are
    // dispatched there.
    auto* raw = implementation.get();
    g_main_context_push_thread_default(raw->context);
    raw->subscription = g_dbus_connection_signal_subscribe(
        raw->bus.get(), nullptr, interfaceName, memberName, objectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer center) {
            static_cast<GioDistributedNotificationCenter::Implementation*>(center)->deliver(sender, parameters);
        },
        raw, nullptr);
    g_main_context_pop_thread_default(raw->context);
    raw->delivery = std::thread([raw] {
        g_main_context_push_thread_default(raw->context);
        g_main_loop_run(raw->loop);
        g_main_context_pop_thread_default(raw->context);
    });
    // The bus handles a connection's messages in order: once it answers, the subscription's match
    // rule is in place and nothing posted from now on is missed.
    if (!gio::call(raw->bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                   nullptr, G_VARIANT_TYPE("(s)"),
                   static_cast<int>(std::chrono::milliseconds(senderQueryTimeout).count()), &failure)) {
        return makeError("busUnavailable", failure);
    }
    return implementation;
}

} // namespace

GioDistributedNotificationCenter::GioDistributedNotificationCenter(std::unique_ptr<Implementation> implementation)
    : m_implementation(std::move(implementation)) {}

Result<std::unique_ptr<GioDistributedNotificationCenter>>
GioDistributedNotificationCenter::connectToSessionBus(Log log) {
    const std::string address = gio::sessionBusAddress();
    if (address.empty()) {
        return makeError("busUnavailable", "no session bus");
    }
    auto implementation = makeImplementation(address, BusUsers::owner, std::move(log));
    if (!implementation) {
        return implementation.error();
    }
    return std::unique_ptr<GioDistributedNotificationCenter>(
        new GioDistributedNotificationCenter(std::move(implementation.value())));
}

Result<std::unique_ptr<GioDistributedNotificationCenter>>
GioDistributedNotificationCenter::connect(const std::string& address, BusUsers users, Log log) {
    auto implementation = makeImplementation(address, users, std::move(log));
    if (!implementation) {
        return implementation.error();
    }
    return std::unique_ptr<GioDistributedNotificationCenter>(
        new GioDistributedNotificationCenter(std::move(implementation.value())));
}

// Delivery stops before the rest goes: the delivery thread calls into the implementation.
GioDistributedNotificationCenter::~GioDistributedNotificationCenter() = default;

void GioDistributedNotificationCenter::post(std::string_view name, std::optional<std::string_view> object) {
    const std::string text(name);
    GVariant* parameters =
        object ? g_variant_new("(ss)", text.c_str(), std::string(*object).c_str()) : g_variant_new("(s)", text.c_str());
    GError* raw = nullptr;
    if (g_dbus_connection_emit_signal(m_implementation->bus.get(), nullptr, objectPath, interfaceName, memberName,
                                      parameters, &raw) == FALSE) {
        const gio::Error error(raw);
        m_implementation->note("distributed notifications: cannot post " + text + ": " +
                               (error ? error->message : "unknown error"));
    }
}

DistributedNotificationCenter::Token GioDistributedNotificationCenter::addObserver(std::string name,
                                                                                   ObjectObserver observer) {
    std::lock_guard lock(m_implementation->mutex);
    const Token token = ++m_implementation->lastToken;
    m_implementation->entries.push_back(
        {token, std::move(name), std::make_shared<ObjectObserver>(std::move(observer))});
    return token;
}

void GioDistributedNotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(m_implementation->mutex);
    std::erase_if(m_implementation->entries,
                  [token](const Implementation::Entry& entry) { return entry.token == token; });
}

std::unique_ptr<DistributedNotificationCenter> openDistributedNotificationCenter() {
    auto center = GioDistributedNotificationCenter::connectToSessionBus();
    if (center) {
        return std::move(center.value());
    }
    ::syslog(LOG_WARNING, "distributed notifications: %s", center.error().message.c_str());
    return std::make_unique<NullDistributedNotificationCenter>();
}

} // namespace platform
