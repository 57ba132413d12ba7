#pragma once

// Owning pointers for GIO's objects and values, and connections of our own to a D-Bus bus, for
// the backends that speak D-Bus through GIO (only their .cpp files include this).

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::gio {

struct ObjectUnref {
    void operator()(gpointer object) const {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
template <typename T>
using Ref = std::unique_ptr<T, ObjectUnref>;

struct VariantUnref {
    void operator()(GVariant* value) const {
        if (value != nullptr) {
            g_variant_unref(value);
        }
    }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

struct ErrorFree {
    void operator()(GError* error) const {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
};
using Error = std::unique_ptr<GError, ErrorFree>;

// The user's session bus: $DBUS_SESSION_BUS_ADDRESS, else the socket $XDG_RUNTIME_DIR/bus when it
// exists; empty without either (GIO would otherwise start a bus of its own through X11).
std::string sessionBusAddress();

// A connection of its own to the bus at `address`: GIO's shared one ends the process when the
// bus goes away. Null, with `failure` told, when the bus cannot be reached.
Ref<GDBusConnection> connectToBus(const std::string& address, std::string& failure);

// connectToBus without waiting: `connected` runs on the calling thread's default main context
// with the connection, or null and why; never once `cancellable` is cancelled.
void connectToBusAsync(const std::string& address, GCancellable* cancellable,
                       std::function<void(Ref<GDBusConnection> connection, const std::string& failure)> connected);

// What went wrong, in the remote side's words when the bus carried the error.
std::string messageOf(GError* error);

// A call's reply, null when it failed (`failure` then tells why, in the remote side's words) or
// was cancelled through `cancellable`. Takes the floating `parameters`.
Variant call(GDBusConnection* connection, const std::string& destination, const char* path, const char* interface,
             const char* method, GVariant* parameters, const GVariantType* replyType, int timeoutMilliseconds,
             std::string* failure = nullptr, GCancellable* cancellable = nullptr);

// call without waiting: `replied` runs on the calling thread's default main context with the
// reply, or null and why; never once `cancellable` is cancelled.
void callAsync(GDBusConnection* connection, const std::string& destination, const char* path, const char* interface,
               const char* method, GVariant* parameters, const GVariantType* replyType, int timeoutMilliseconds,
               GCancellable* cancellable, std::function<void(Variant reply, const std::string& failure)> replied);

// The unique name that owns `name` on the bus, empty when nobody does.
std::string nameOwner(GDBusConnection* connection, const std::string& name, int timeoutMilliseconds);

} // namespace platform::gio
