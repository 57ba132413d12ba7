#include "Platform/Core/Bus/GioBus.hpp"

#include <cstdlib>
#include <filesystem>

namespace platform::gio {

std::string messageOf(GError* error) {
    if (error == nullptr) {
        return "unknown error";
    }
    g_dbus_error_strip_remote_error(error);
    return error->message != nullptr ? error->message : "unknown error";
}

std::string sessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') {
        return address;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0') {
        return {};
    }
    const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code error;
    return std::filesystem::exists(socket, error) ? "unix:path=" + socket.string() : std::string();
}

Ref<GDBusConnection> connectToBus(const std::string& address, std::string& failure) {
    if (address.empty()) {
        failure = "no session bus";
        return nullptr;
    }
    GError* raw = nullptr;
    Ref<GDBusConnection> connection(g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw));
    const Error error(raw);
    if (!connection) {
        failure = messageOf(error.get());
    }
    return connection;
}

Variant call(GDBusConnection* connection, const std::string& destination, const char* path, const char* interface,
             const char* method, GVariant* parameters, const GVariantType* replyType, int timeoutMilliseconds,
             std::string* failure, GCancellable* cancellable) {
    GError* raw = nullptr;
    Variant reply(g_dbus_connection_call_sync(connection, destination.c_str(), path, interface, method, parameters,
                                              replyType, G_DBUS_CALL_FLAGS_NONE, timeoutMilliseconds, cancellable,
                                              &raw));
    const Error error(raw);
    if (!reply && failure != nullptr) {
        *failure = messageOf(error.get());
    }
    return reply;
}

namespace {

// What an asynchronous call waits with: its continuation and the cancellable that drops it.
template <typename Done>
struct Pending {
    Done done;
    Ref<GCancellable> cancellable;

    Pending(Done continuation, GCancellable* cancelledBy)
        : done(std::move(continuation)),
          cancellable(cancelledBy == nullptr ? nullptr : G_CANCELLABLE(g_object_ref(cancelledBy))) {}

    bool cancelled() const { return cancellable && g_cancellable_is_cancelled(cancellable.get()); }
};

} // namespace

void connectToBusAsync(const std::string& address, GCancellable* cancellable,
                       std::function<void(Ref<GDBusConnection> connection, const std::string& failure)> connected) {
    if (address.empty()) {
        connected(nullptr, "no session bus");
        return;
    }
    using Waiting = Pending<decltype(connected)>;
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<Waiting> waiting(static_cast<Waiting*>(data));
            GError* raw = nullptr;
            Ref<GDBusConnection> connection(g_dbus_connection_new_for_address_finish(result, &raw));
            const Error error(raw);
            const std::string failure = connection ? std::string() : messageOf(error.get());
            if (!waiting->cancelled()) {
                waiting->done(std::move(connection), failure);
            }
        },
        new Waiting(std::move(connected), cancellable));
}

void callAsync(GDBusConnection* connection, const std::string& destination, const char* path, const char* interface,
               const char* method, GVariant* parameters, const GVariantType* replyType, int timeoutMilliseconds,
               GCancellable* cancellable, std::function<void(Variant reply, const std::string& failure)> replied) {
    using Waiting = Pending<decltype(replied)>;
    g_dbus_connection_call(
        connection, destination.c_str(), path, interface, method, parameters, replyType, G_DBUS_CALL_FLAGS_NONE,
        timeoutMilliseconds, cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<Waiting> waiting(static_cast<Waiting*>(data));
            GError* raw = nullptr;
            Variant reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw));
            const Error error(raw);
            const std::string failure = reply ? std::string() : messageOf(error.get());
            if (!waiting->cancelled()) {
                waiting->done(std::move(reply), failure);
            }
        },
        new Waiting(std::move(replied), cancellable));
}

std::string nameOwner(GDBusConnection* connection, const std::string& name, int timeoutMilliseconds) {
    const auto owner =
        call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
             g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(s)"), timeoutMilliseconds);
    if (!owner) {
        return {};
    }
    const gchar* unique = nullptr;
    g_variant_get(owner.get(), "(&s)", &unique);
    return unique;
}

} // namespace platform::gio
