#include "Platform/Core/HotKeys/KGlobalAccelHotKeyService.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/Core/HotKeys/DesktopKeyNames.hpp"
#include "Platform/Core/HotKeys/GioEventThread.hpp"
#include "Platform/Core/HotKeys/HotKeyHandlers.hpp"

#include <optional>

namespace platform {
namespace {

constexpr const char* serviceName = "org.kde.kglobalaccel";
constexpr const char* servicePath = "/kglobalaccel";
constexpr const char* serviceInterface = "org.kde.KGlobalAccel";
constexpr const char* componentInterface = "org.kde.kglobalaccel.Component";
constexpr int callTimeout = 3000;
// The keys asked for now, not what the desktop remembers of an earlier run.
constexpr std::uint32_t setPresent = 2;
constexpr std::uint32_t noAutoloading = 4;

} // namespace

struct KGlobalAccelHotKeyService::Implementation {
    struct Shortcut {
        std::string action;
        HotKeyIdentity identity;
    };

    gio::Ref<GDBusConnection> bus;
    Names names;
    HotKeyHandlers handlers;
    std::mutex mutex;
    std::map<HotKeyReference, Shortcut> shortcuts; // Guarded by mutex; read by the event thread.
    HotKeyReference nextShortcut = 1;              // Guarded by mutex.
    unsigned subscription = 0;
    // Last, so it stops first: signals are delivered on it into the members above.
    GioEventThread events;

    GVariant* actionId(const std::string& action) const {
        const gchar* parts[] = {names.component.c_str(), action.c_str(), names.componentFriendly.c_str(),
                                names.actionFriendly.c_str()};
        return g_variant_new_strv(parts, 4);
    }

    void pressed(GVariant* parameters) {
        const gchar* component = nullptr;
        const gchar* action = nullptr;
        gint64 timestamp = 0;
        g_variant_get(parameters, "(&s&sx)", &component, &action, &timestamp);
        if (names.component != component) {
            return;
        }
        std::optional<HotKeyIdentity> identity;
        {
            std::lock_guard lock(mutex);
            for (const auto& [reference, shortcut] : shortcuts) {
                if (shortcut.action == action) {
                    identity = shortcut.identity;
                }
            }
        }
        if (identity) {
            handlers.deliver(*identity);
        }
    }

    void forget(const std::string& action) {
        gio::call(bus.get(), serviceName, servicePath, serviceInterface, "unregister",
                  g_variant_new("(ss)", names.component.c_str(), action.c_str()), G_VARIANT_TYPE("(b)"), callTimeout);
    }
};

void KGlobalAccelHotKeyService::connect(const std::string& busAddress, Names names, GCancellable* cancellable,
                                        Connected connected) {
    gio::connectToBusAsync(
        busAddress, cancellable,
        [names = std::move(names), cancellable, connected = std::move(connected)](gio::Ref<GDBusConnection> connection,
                                                                                  const std::string& failure) {
            if (!connection) {
                connected(makeError("busUnavailable", "hot keys: " + failure));
                return;
            }
            const std::shared_ptr<GDBusConnection> bus(G_DBUS_CONNECTION(connection.release()), g_object_unref);
            gio::callAsync(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", g_variant_new("(s)", serviceName), G_VARIANT_TYPE("(b)"), callTimeout,
                           cancellable, [bus, names, connected](gio::Variant owned, const std::string&) {
                               gboolean hasOwner = FALSE;
                               if (owned) {
                                   g_variant_get(owned.get(), "(b)", &hasOwner);
                               }
                               if (!hasOwner) {
                                   connected(makeError("serviceUnavailable",
                                                       "hot keys: no KDE global shortcuts on the session bus"));
                                   return;
                               }
                               // The component's object exists once it has an action; its path is
                               // asked at the first one.
                               auto implementation = std::make_unique<Implementation>();
                               implementation->bus.reset(G_DBUS_CONNECTION(g_object_ref(bus.get())));
                               implementation->names = names;
                               connected(std::unique_ptr<KGlobalAccelHotKeyService>(
                                   new KGlobalAccelHotKeyService(std::move(implementation))));
                           });
        });
}

KGlobalAccelHotKeyService::KGlobalAccelHotKeyService(std::unique_ptr<Implementation> implementation)
    : m_implementation(std::move(implementation)) {}

KGlobalAccelHotKeyService::~KGlobalAccelHotKeyService() {
    auto& self = *m_implementation;
    std::map<HotKeyReference, Implementation::Shortcut> left;
    {
        std::lock_guard lock(self.mutex);
        left.swap(self.shortcuts);
    }
    for (const auto& [reference, shortcut] : left) {
        self.forget(shortcut.action);
    }
    self.events.run([&self] {
        if (self.subscription != 0) {
            g_dbus_connection_signal_unsubscribe(self.bus.get(), self.subscription);
        }
    });
}

Result<GlobalHotKeyService::HandlerReference> KGlobalAccelHotKeyService::installHandler(Handler handler) {
    return m_implementation->handlers.install(std::move(handler));
}

void KGlobalAccelHotKeyService::removeHandler(HandlerReference handler) {
    m_implementation->handlers.remove(handler);
}

Result<GlobalHotKeyService::HotKeyReference>
KGlobalAccelHotKeyService::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyIdentity identity) {
    auto& self = *m_implementation;
    const auto key = desktopKeyFor(keyCode);
    if (!key) {
        return makeError("unsupportedKey", "hot keys: no desktop key for key " + std::to_string(keyCode));
    }
    const auto action = desktopShortcutId(identity);
    const auto name = portalTrigger(*key, modifiers);
    {
        std::lock_guard lock(self.mutex);
        for (const auto& [reference, shortcut] : self.shortcuts) {
            if (shortcut.action == action) {
                return makeError("hotKeyExists", "hot keys: " + name + " is registered already");
            }
        }
    }
    std::string failure;
    gio::call(self.bus.get(), serviceName, servicePath, serviceInterface, "doRegister",
              g_variant_new("(@as)", self.actionId(action)), nullptr, callTimeout, &failure);
    if (!failure.empty()) {
        return makeError("hotKeyUnavailable", "hot keys: the desktop refused " + name + ": " + failure);
    }
    const gint32 wanted = qtKeyCombination(*key, modifiers);
    const auto granted =
        gio::call(self.bus.get(), serviceName, servicePath, serviceInterface, "setShortcut",
                  g_variant_new("(@as@aiu)", self.actionId(action),
                                g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, &wanted, 1, sizeof wanted),
                                setPresent | noAutoloading),
                  G_VARIANT_TYPE("(ai)"), callTimeout, &failure);
    bool held = false;
    if (granted) {
        gio::Variant keys(g_variant_get_child_value(granted.get(), 0));
        gsize count = 0;
        const auto* values = static_cast<const gint32*>(g_variant_get_fixed_array(keys.get(), &count, sizeof(gint32)));
        held = count > 0 && values[0] == wanted;
    }
    if (!held) {
        self.forget(action);
        return makeError("hotKeyUnavailable", granted ? "hot keys: " + name + " is held by another program"
                                                      : "hot keys: the desktop refused " + name + ": " + failure);
    }
    if (self.subscription == 0) {
        const auto component =
            gio::call(self.bus.get(), serviceName, servicePath, serviceInterface, "getComponent",
                      g_variant_new("(s)", self.names.component.c_str()), G_VARIANT_TYPE("(o)"), callTimeout, &failure);
        if (!component) {
            self.forget(action);
            return makeError("hotKeyUnavailable", "hot keys: the desktop has no shortcuts of ours: " + failure);
        }
        const gchar* path = nullptr;
        g_variant_get(component.get(), "(&o)", &path);
        const std::string componentPath = path;
        // The bus matches the sender by the service's name, so only its owner reaches us.
        self.events.run([&self, &componentPath] {
            self.subscription = g_dbus_connection_signal_subscribe(
                self.bus.get(), serviceName, componentInterface, "globalShortcutPressed", componentPath.c_str(),
                nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                   gpointer data) { static_cast<Implementation*>(data)->pressed(parameters); },
                &self, nullptr);
        });
        // So that the first press after registration is not missed.
        gio::waitForBus(self.bus.get(), callTimeout);
    }
    std::lock_guard lock(self.mutex);
    const HotKeyReference reference = self.nextShortcut++;
    self.shortcuts.emplace(reference, Implementation::Shortcut{action, identity});
    return reference;
}

void KGlobalAccelHotKeyService::unregisterHotKey(HotKeyReference hotKey) {
    auto& self = *m_implementation;
    std::string action;
    {
        std::lock_guard lock(self.mutex);
        const auto found = self.shortcuts.find(hotKey);
        if (found == self.shortcuts.end()) {
            return;
        }
        action = found->second.action;
        self.shortcuts.erase(found);
    }
    self.forget(action);
}

} // namespace platform
