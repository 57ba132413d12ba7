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
    Settled settled;
    // Cancelled as the service goes, so that no answer reaches it afterwards.
    gio::Ref<GCancellable> cancellable{g_cancellable_new()};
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

    // A registration on its way through the desktop's three calls and the press subscription.
    struct Registration {
        HotKeyReference reference;
        std::string action;
        std::string name;
        gint32 wanted;
    };

    bool recorded(HotKeyReference reference) {
        std::lock_guard lock(mutex);
        return shortcuts.contains(reference);
    }

    void refuse(const Registration& registration, const std::string& message) {
        {
            std::lock_guard lock(mutex);
            shortcuts.erase(registration.reference);
        }
        forget(registration.action);
        settled(makeError("hotKeyUnavailable", message));
    }

    // Each answer is taken only while the shortcut is still recorded: one unregistered meanwhile
    // has told the desktop to forget it already.
    void giveKeys(Registration registration) {
        gio::callAsync(bus.get(), serviceName, servicePath, serviceInterface, "doRegister",
                       g_variant_new("(@as)", actionId(registration.action)), nullptr, callTimeout, cancellable.get(),
                       [this, registration](gio::Variant, const std::string& failure) {
                           if (!recorded(registration.reference)) {
                               return;
                           }
                           if (!failure.empty()) {
                               refuse(registration,
                                      "hot keys: the desktop refused " + registration.name + ": " + failure);
                               return;
                           }
                           setKeys(registration);
                       });
    }

    void setKeys(const Registration& registration) {
        gio::callAsync(
            bus.get(), serviceName, servicePath, serviceInterface, "setShortcut",
            g_variant_new("(@as@aiu)", actionId(registration.action),
                          g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, &registration.wanted, 1, sizeof(gint32)),
                          setPresent | noAutoloading),
            G_VARIANT_TYPE("(ai)"), callTimeout, cancellable.get(),
            [this, registration](gio::Variant granted, const std::string& failure) {
                if (!recorded(registration.reference)) {
                    return;
                }
                bool held = false;
                if (granted) {
                    gio::Variant keys(g_variant_get_child_value(granted.get(), 0));
                    gsize count = 0;
                    const auto* values =
                        static_cast<const gint32*>(g_variant_get_fixed_array(keys.get(), &count, sizeof(gint32)));
                    held = count > 0 && values[0] == registration.wanted;
                }
                if (!held) {
                    refuse(registration, granted
                                             ? "hot keys: " + registration.name + " is held by another program"
                                             : "hot keys: the desktop refused " + registration.name + ": " + failure);
                    return;
                }
                if (subscription == 0) {
                    subscribe(registration);
                } else {
                    settled({});
                }
            });
    }

    // The component's object exists once it has an action, so its path is asked at the first.
    void subscribe(const Registration& registration) {
        gio::callAsync(bus.get(), serviceName, servicePath, serviceInterface, "getComponent",
                       g_variant_new("(s)", names.component.c_str()), G_VARIANT_TYPE("(o)"), callTimeout,
                       cancellable.get(), [this, registration](gio::Variant component, const std::string& failure) {
                           if (!recorded(registration.reference)) {
                               return;
                           }
                           if (!component) {
                               refuse(registration, "hot keys: the desktop has no shortcuts of ours: " + failure);
                               return;
                           }
                           if (subscription == 0) {
                               const gchar* path = nullptr;
                               g_variant_get(component.get(), "(&o)", &path);
                               const std::string componentPath = path;
                               // The bus matches the sender by the service's name, so only its owner reaches us.
                               events.run([this, &componentPath] {
                                   subscription = g_dbus_connection_signal_subscribe(
                                       bus.get(), serviceName, componentInterface, "globalShortcutPressed",
                                       componentPath.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                       [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                          GVariant* parameters,
                                          gpointer data) { static_cast<Implementation*>(data)->pressed(parameters); },
                                       this, nullptr);
                               });
                           }
                           // Granted once the bus has the match rule, so that the first press is not missed;
                           // the bus handles one connection's messages in order.
                           gio::callAsync(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr, callTimeout,
                                          cancellable.get(),
                                          [this, reference = registration.reference](gio::Variant, const std::string&) {
                                              if (recorded(reference)) {
                                                  settled({});
                                              }
                                          });
                       });
    }

    void forget(const std::string& action) {
        gio::call(bus.get(), serviceName, servicePath, serviceInterface, "unregister",
                  g_variant_new("(ss)", names.component.c_str(), action.c_str()), G_VARIANT_TYPE("(b)"), callTimeout);
    }
};

void KGlobalAccelHotKeyService::connect(const std::string& busAddress, Names names, Settled settled,
                                        GCancellable* cancellable, Connected connected) {
    gio::connectToBusAsync(
        busAddress, cancellable,
        [names = std::move(names), settled = std::move(settled), cancellable,
         connected = std::move(connected)](gio::Ref<GDBusConnection> connection, const std::string& failure) {
            if (!connection) {
                connected(makeError("busUnavailable", "hot keys: " + failure));
                return;
            }
            const std::shared_ptr<GDBusConnection> bus(G_DBUS_CONNECTION(connection.release()), g_object_unref);
            gio::callAsync(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", g_variant_new("(s)", serviceName), G_VARIANT_TYPE("(b)"), callTimeout,
                           cancellable, [bus, names, settled, connected](gio::Variant owned, const std::string&) {
                               gboolean hasOwner = FALSE;
                               if (owned) {
                                   g_variant_get(owned.get(), "(b)", &hasOwner);
                               }
                               if (!hasOwner) {
                                   connected(makeError("serviceUnavailable",
                                                       "hot keys: no KDE global shortcuts on the session bus"));
                                   return;
                               }
                               auto implementation = std::make_unique<Implementation>();
                               implementation->bus.reset(G_DBUS_CONNECTION(g_object_ref(bus.get())));
                               implementation->names = names;
                               implementation->settled = settled;
                               connected(std::unique_ptr<KGlobalAccelHotKeyService>(
                                   new KGlobalAccelHotKeyService(std::move(implementation))));
                           });
        });
}

KGlobalAccelHotKeyService::KGlobalAccelHotKeyService(std::unique_ptr<Implementation> implementation)
    : m_implementation(std::move(implementation)) {}

KGlobalAccelHotKeyService::~KGlobalAccelHotKeyService() {
    auto& self = *m_implementation;
    g_cancellable_cancel(self.cancellable.get());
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
    HotKeyReference reference = 0;
    {
        std::lock_guard lock(self.mutex);
        for (const auto& [recorded, shortcut] : self.shortcuts) {
            if (shortcut.action == action) {
                return makeError("hotKeyExists", "hot keys: " + name + " is registered already");
            }
        }
        reference = self.nextShortcut++;
        self.shortcuts.emplace(reference, Implementation::Shortcut{action, identity});
    }
    self.giveKeys({reference, action, name, qtKeyCombination(*key, modifiers)});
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
