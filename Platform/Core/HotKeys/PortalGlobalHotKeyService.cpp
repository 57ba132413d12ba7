#include "Platform/Core/HotKeys/PortalGlobalHotKeyService.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/Core/HotKeys/DesktopKeyNames.hpp"
#include "Platform/Core/HotKeys/GioEventThread.hpp"
#include "Platform/Core/HotKeys/HotKeyHandlers.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* requestInterface = "org.freedesktop.portal.Request";
constexpr const char* sessionInterface = "org.freedesktop.portal.Session";
// The portal may have to be started by the bus first.
constexpr int callTimeout = 5000;

using Subscriber = void (*)(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                            gpointer);

} // namespace

struct PortalGlobalHotKeyService::Implementation {
    struct Shortcut {
        std::string id;
        std::string trigger;
        HotKeyIdentity identity;
    };
    // Which answer the request being waited for brings.
    enum class Step { none, createSession, bindShortcuts };

    gio::Ref<GDBusConnection> bus;
    std::string description;
    Log log;
    HotKeyHandlers handlers;
    std::mutex mutex;
    std::map<HotKeyReference, Shortcut> shortcuts; // Guarded by mutex.
    HotKeyReference nextShortcut = 1;              // Guarded by mutex.

    // The rest is touched on the event thread only.
    unsigned responses = 0;
    unsigned activations = 0;
    std::string session;
    std::string requestPath;
    Step waitingFor = Step::none;
    // The keys changed while a binding was under way: bind again once it ends.
    bool changedMeanwhile = false;
    unsigned nextToken = 1;
    // Last, so it stops first: signals are delivered on it into the members above.
    GioEventThread events;

    void tell(const std::string& line) const {
        if (log) {
            log(line);
        }
    }

    unsigned subscribe(const char* interface, const char* member, Subscriber subscriber) {
        // The bus matches the sender by the portal's name, so only its owner reaches us.
        return g_dbus_connection_signal_subscribe(bus.get(), portalName, interface, member, nullptr, nullptr,
                                                  G_DBUS_SIGNAL_FLAGS_NONE, subscriber, this, nullptr);
    }

    void start() {
        responses = subscribe(requestInterface, "Response",
                              [](GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*,
                                 GVariant* parameters,
                                 gpointer data) { static_cast<Implementation*>(data)->answered(path, parameters); });
        activations =
            subscribe(shortcutsInterface, "Activated",
                      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                         gpointer data) { static_cast<Implementation*>(data)->activated(parameters); });
    }

    void stop() {
        closeSession();
        g_dbus_connection_signal_unsubscribe(bus.get(), responses);
        g_dbus_connection_signal_unsubscribe(bus.get(), activations);
    }

    std::vector<Shortcut> wanted() {
        std::lock_guard lock(mutex);
        std::vector<Shortcut> list;
        for (const auto& [reference, shortcut] : shortcuts) {
            list.push_back(shortcut);
        }
        return list;
    }

    void rebind() {
        if (waitingFor != Step::none) {
            changedMeanwhile = true;
            return;
        }
        closeSession();
        if (!wanted().empty()) {
            createSession();
        }
    }

    void closeSession() {
        if (session.empty()) {
            return;
        }
        gio::call(bus.get(), portalName, session.c_str(), sessionInterface, "Close", nullptr, nullptr, callTimeout);
        session.clear();
    }

    // A token for a request, and the path its answer comes from: the portal derives the path
    // from our name on the bus and the token, and a listener must be ready before the call.
    std::string token() {
        const std::string token = "dovu" + std::to_string(nextToken++);
        std::string sender = g_dbus_connection_get_unique_name(bus.get());
        sender.erase(0, 1);
        std::replace(sender.begin(), sender.end(), '.', '_');
        requestPath = std::string(portalPath) + "/request/" + sender + "/" + token;
        return token;
    }

    void request(Step step, const char* method, GVariant* parameters) {
        waitingFor = step;
        std::string failure;
        const auto reply = gio::call(bus.get(), portalName, portalPath, shortcutsInterface, method, parameters,
                                     G_VARIANT_TYPE("(o)"), callTimeout, &failure);
        if (!reply) {
            waitingFor = Step::none;
            tell("Hot keys: the shortcuts portal did not take the keys: " + failure);
            return;
        }
        const gchar* path = nullptr;
        g_variant_get(reply.get(), "(&o)", &path);
        requestPath = path;
    }

    void createSession() {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        const auto handle = token();
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(handle.c_str()));
        g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(handle.c_str()));
        request(Step::createSession, "CreateSession", g_variant_new("(a{sv})", &options));
    }

    void bindShortcuts() {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
        for (const auto& shortcut : wanted()) {
            GVariantBuilder properties;
            g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(description.c_str()));
            g_variant_builder_add(&properties, "{sv}", "preferred_trigger",
                                  g_variant_new_string(shortcut.trigger.c_str()));
            g_variant_builder_add(&list, "(sa{sv})", shortcut.id.c_str(), &properties);
        }
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token().c_str()));
        request(Step::bindShortcuts, "BindShortcuts",
                g_variant_new("(oa(sa{sv})sa{sv})", session.c_str(), &list, "", &options));
    }

    void answered(const gchar* path, GVariant* parameters) {
        if (waitingFor == Step::none || requestPath != path) {
            return;
        }
        const Step step = waitingFor;
        waitingFor = Step::none;
        guint32 response = 0;
        GVariant* results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &response, &results);
        const gio::Variant owned(results);
        if (response != 0) {
            tell(response == 1 ? "Hot keys: the global shortcuts were declined in the desktop's dialog"
                               : "Hot keys: the shortcuts portal refused the global shortcuts");
        } else if (step == Step::createSession) {
            const gchar* handle = nullptr;
            if (g_variant_lookup(results, "session_handle", "&s", &handle)) {
                session = handle;
                bindShortcuts();
            } else {
                tell("Hot keys: the shortcuts portal opened no session");
            }
        }
        if (waitingFor == Step::none && changedMeanwhile) {
            changedMeanwhile = false;
            rebind();
        }
    }

    void activated(GVariant* parameters) {
        const gchar* handle = nullptr;
        const gchar* id = nullptr;
        guint64 timestamp = 0;
        GVariant* options = nullptr;
        g_variant_get(parameters, "(&o&st@a{sv})", &handle, &id, &timestamp, &options);
        const gio::Variant owned(options);
        if (session.empty() || session != handle) {
            return;
        }
        std::optional<HotKeyIdentity> identity;
        {
            std::lock_guard lock(mutex);
            for (const auto& [reference, shortcut] : shortcuts) {
                if (shortcut.id == id) {
                    identity = shortcut.identity;
                }
            }
        }
        if (identity) {
            handlers.deliver(*identity);
        }
    }
};

void PortalGlobalHotKeyService::connect(const std::string& busAddress, std::string description, Log log,
                                        GCancellable* cancellable, Connected connected) {
    gio::connectToBusAsync(
        busAddress, cancellable,
        [description = std::move(description), log = std::move(log), cancellable,
         connected = std::move(connected)](gio::Ref<GDBusConnection> connection, const std::string& failure) {
            if (!connection) {
                connected(makeError("busUnavailable", "hot keys: " + failure));
                return;
            }
            const std::shared_ptr<GDBusConnection> bus(G_DBUS_CONNECTION(connection.release()), g_object_unref);
            // The portal shows the interface only when a backend of the desktop implements it.
            gio::callAsync(
                bus.get(), portalName, portalPath, "org.freedesktop.DBus.Properties", "Get",
                g_variant_new("(ss)", shortcutsInterface, "version"), G_VARIANT_TYPE("(v)"), callTimeout, cancellable,
                [bus, description, log, cancellable, connected](gio::Variant version, const std::string& failure) {
                    if (!version) {
                        connected(makeError("serviceUnavailable", "hot keys: no shortcuts portal: " + failure));
                        return;
                    }
                    auto implementation = std::make_unique<Implementation>();
                    implementation->bus.reset(G_DBUS_CONNECTION(g_object_ref(bus.get())));
                    implementation->description = description;
                    implementation->log = log;
                    auto& self = *implementation;
                    self.events.run([&self] { self.start(); });
                    const auto service = std::make_shared<std::unique_ptr<PortalGlobalHotKeyService>>(
                        new PortalGlobalHotKeyService(std::move(implementation)));
                    // So that the portal's answers find the subscriptions live.
                    gio::callAsync(
                        bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping",
                        nullptr, nullptr, callTimeout, cancellable,
                        [service, connected](gio::Variant, const std::string&) { connected(std::move(*service)); });
                });
        });
}

PortalGlobalHotKeyService::PortalGlobalHotKeyService(std::unique_ptr<Implementation> implementation)
    : m_implementation(std::move(implementation)) {}

PortalGlobalHotKeyService::~PortalGlobalHotKeyService() {
    auto& self = *m_implementation;
    self.events.run([&self] { self.stop(); });
}

Result<GlobalHotKeyService::HandlerReference> PortalGlobalHotKeyService::installHandler(Handler handler) {
    return m_implementation->handlers.install(std::move(handler));
}

void PortalGlobalHotKeyService::removeHandler(HandlerReference handler) {
    m_implementation->handlers.remove(handler);
}

Result<GlobalHotKeyService::HotKeyReference>
PortalGlobalHotKeyService::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyIdentity identity) {
    auto& self = *m_implementation;
    const auto key = desktopKeyFor(keyCode);
    if (!key) {
        return makeError("unsupportedKey", "hot keys: no desktop key for key " + std::to_string(keyCode));
    }
    const Implementation::Shortcut wanted{desktopShortcutId(identity), portalTrigger(*key, modifiers), identity};
    HotKeyReference reference = 0;
    {
        std::lock_guard lock(self.mutex);
        for (const auto& [held, shortcut] : self.shortcuts) {
            if (shortcut.id == wanted.id || shortcut.trigger == wanted.trigger) {
                return makeError("hotKeyExists", "hot keys: " + wanted.trigger + " is registered already");
            }
        }
        reference = self.nextShortcut++;
        self.shortcuts.emplace(reference, wanted);
    }
    self.events.post([&self] { self.rebind(); });
    return reference;
}

void PortalGlobalHotKeyService::unregisterHotKey(HotKeyReference hotKey) {
    auto& self = *m_implementation;
    {
        std::lock_guard lock(self.mutex);
        if (self.shortcuts.erase(hotKey) == 0) {
            return;
        }
    }
    self.events.post([&self] { self.rebind(); });
}

} // namespace platform
