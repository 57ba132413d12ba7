#include "Platform/Core/Desktop/GnomeMotionPreference.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/Core/Desktop/GioSettings.hpp"

#include <gio/gio.h>

#include <cstring>
#include <thread>

namespace platform {

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* portalInterface = "org.freedesktop.portal.Settings";
constexpr const char* schemaName = "org.gnome.desktop.interface";
constexpr const char* animationsKey = "enable-animations";

// The boolean inside a portal value; the first portal version wraps it in one variant more.
std::optional<bool> booleanInside(GVariant* value) {
    GVariant* inner = g_variant_ref(value);
    while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
        GVariant* unwrapped = g_variant_get_variant(inner);
        g_variant_unref(inner);
        inner = unwrapped;
    }
    std::optional<bool> found;
    if (g_variant_is_of_type(inner, G_VARIANT_TYPE_BOOLEAN)) {
        found = g_variant_get_boolean(inner) != FALSE;
    }
    g_variant_unref(inner);
    return found;
}

bool isRemoteError(const GError* error, const char* name) {
    gchar* remote = g_dbus_error_get_remote_error(error);
    const bool same = remote != nullptr && std::strcmp(remote, name) == 0;
    g_free(remote);
    return same;
}

} // namespace

// What the main thread reads; written there only, by tasks the worker posts.
struct GnomeMotionPreference::Published {
    bool reducesMotion = false;
    MotionPreferenceSource source = MotionPreferenceSource::pending;
    ChangeSignal changed;
};

// The GLib side: asks the portal, falls back to GSettings, follows whichever answered. Every
// member is used on the worker's thread only, after construction.
class GnomeMotionPreference::Worker {
public:
    Worker(MainQueue& mainQueue, std::weak_ptr<Published> published, Log log, Options options)
        : m_mainQueue(mainQueue), m_published(std::move(published)), m_log(std::move(log)),
          m_options(std::move(options)), m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE)),
          m_cancellable(g_cancellable_new()) {
        m_thread = std::thread([this] { run(); });
    }

    ~Worker() {
        g_cancellable_cancel(m_cancellable);
        g_main_context_invoke(
            m_context,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop);
        m_thread.join();
        g_object_unref(m_cancellable);
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

private:
    void run() {
        g_main_context_push_thread_default(m_context);
        askPortal();
        g_main_loop_run(m_loop);
        // A call still out ends as cancelled; its reply must not outlive this object.
        while (m_callsOut > 0) {
            g_main_context_iteration(m_context, TRUE);
        }
        leavePortal();
        if (m_settings != nullptr) {
            g_signal_handlers_disconnect_by_data(m_settings, this);
            g_object_unref(m_settings);
        }
        if (m_sharedBus != nullptr) {
            g_object_unref(m_sharedBus);
        }
        g_main_context_pop_thread_default(m_context);
    }

    void publish(bool reduces, MotionPreferenceSource source) {
        m_mainQueue.post([published = m_published, reduces, source] {
            const auto shared = published.lock();
            if (!shared) {
                return;
            }
            const bool changed = shared->reducesMotion != reduces;
            shared->reducesMotion = reduces;
            shared->source = source;
            if (changed) {
                shared->changed.notify();
            }
        });
    }

    void askPortal() {
        // A connection of its own: the shared one ends the process when the bus goes away.
        std::string failure;
        m_connection = gio::connectToBus(gio::sessionBusAddress(), failure).release();
        if (m_connection == nullptr) {
            readGSettings();
            return;
        }
        // Subscribed before reading, so no change between the two is lost. The bus matches the
        // sender by the portal's well-known name, so only its owner reaches the handler.
        m_portalSubscription = g_dbus_connection_signal_subscribe(
            m_connection, portalName, portalInterface, "SettingChanged", portalPath, schemaName,
            G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
               gpointer self) { static_cast<Worker*>(self)->portalSettingChanged(parameters); },
            this, nullptr);
        readFromPortal("ReadOne");
    }

    void readFromPortal(const char* method) {
        ++m_callsOut;
        g_dbus_connection_call(
            m_connection, portalName, portalPath, portalInterface, method,
            g_variant_new("(ss)", schemaName, animationsKey), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
            static_cast<int>(m_options.portalTimeout.count()), m_cancellable,
            [](GObject* connection, GAsyncResult* result, gpointer self) {
                static_cast<Worker*>(self)->portalAnswered(G_DBUS_CONNECTION(connection), result);
            },
            this);
    }

    void portalAnswered(GDBusConnection* connection, GAsyncResult* result) {
        --m_callsOut;
        const bool firstTry = !m_triedRead;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(connection, result, &error);
        if (reply != nullptr) {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            const std::optional<bool> enabled = booleanInside(value);
            g_variant_unref(value);
            g_variant_unref(reply);
            if (enabled) {
                m_followingPortal = true;
                publish(!*enabled, MotionPreferenceSource::portal);
                return;
            }
        } else if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error);
            return;
        } else if (firstTry && isRemoteError(error, "org.freedesktop.DBus.Error.UnknownMethod")) {
            // The portal's first version has Read only.
            g_error_free(error);
            m_triedRead = true;
            readFromPortal("Read");
            return;
        }
        if (error != nullptr) {
            g_error_free(error);
        }
        // No portal, or one that does not know the setting.
        leavePortal();
        readGSettings();
    }

    void portalSettingChanged(GVariant* parameters) {
        if (!m_followingPortal) {
            return;
        }
        const gchar* space = nullptr;
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
        if (std::strcmp(space, schemaName) == 0 && std::strcmp(key, animationsKey) == 0) {
            if (const std::optional<bool> enabled = booleanInside(value)) {
                publish(!*enabled, MotionPreferenceSource::portal);
            }
        }
        g_variant_unref(value);
    }

    void leavePortal() {
        m_followingPortal = false;
        if (m_portalSubscription != 0) {
            g_dbus_connection_signal_unsubscribe(m_connection, m_portalSubscription);
            m_portalSubscription = 0;
        }
        if (m_connection != nullptr) {
            g_object_unref(m_connection);
            m_connection = nullptr;
        }
    }

    GSettingsSchemaSource* schemaSource() {
        if (!m_options.schemaDirectory) {
            GSettingsSchemaSource* system = g_settings_schema_source_get_default();
            return system == nullptr ? nullptr : g_settings_schema_source_ref(system);
        }
        return g_settings_schema_source_new_from_directory(m_options.schemaDirectory->c_str(), nullptr, FALSE, nullptr);
    }

    // The schema, when it has the key as a boolean.
    GSettingsSchema* animationSchema() {
        GSettingsSchemaSource* source = schemaSource();
        if (source == nullptr) {
            return nullptr;
        }
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaName, TRUE);
        g_settings_schema_source_unref(source);
        if (schema == nullptr) {
            return nullptr;
        }
        bool usable = false;
        if (g_settings_schema_has_key(schema, animationsKey)) {
            GSettingsSchemaKey* key = g_settings_schema_get_key(schema, animationsKey);
            usable = g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN);
            g_settings_schema_key_unref(key);
        }
        if (!usable) {
            g_settings_schema_unref(schema);
            return nullptr;
        }
        return schema;
    }

    void readGSettings() {
        GSettingsSchema* schema = animationSchema();
        if (schema == nullptr) {
            if (m_log) {
                m_log(std::string("Reduced motion: neither a settings portal nor GSettings knows ") + schemaName + " " +
                      animationsKey + "; animations stay on");
            }
            publish(false, MotionPreferenceSource::none);
            return;
        }
        keepProcessWhenTheSharedBusCloses();
        m_settings = gio::newSettings(schema).release();
        g_settings_schema_unref(schema);
        g_signal_connect(
            m_settings, (std::string("changed::") + animationsKey).c_str(),
            G_CALLBACK(+[](GSettings*, gchar*, gpointer self) { static_cast<Worker*>(self)->readGSettingsValue(); }),
            this);
        readGSettingsValue();
    }

    // The desktop's settings backend follows changes over GIO's shared session connection,
    // which by default ends the process when the bus goes away; the app outlives the bus. The
    // connection is held, since GIO forgets a shared connection nobody holds.
    void keepProcessWhenTheSharedBusCloses() {
        if (gio::sessionBusAddress().empty()) {
            return;
        }
        m_sharedBus = g_bus_get_sync(G_BUS_TYPE_SESSION, m_cancellable, nullptr);
        if (m_sharedBus != nullptr) {
            g_dbus_connection_set_exit_on_close(m_sharedBus, FALSE);
        }
    }

    void readGSettingsValue() {
        publish(g_settings_get_boolean(m_settings, animationsKey) == FALSE, MotionPreferenceSource::gsettings);
    }

    MainQueue& m_mainQueue;
    std::weak_ptr<Published> m_published;
    Log m_log;
    Options m_options;
    GMainContext* m_context;
    GMainLoop* m_loop;
    GCancellable* m_cancellable;
    GDBusConnection* m_connection = nullptr;
    unsigned m_portalSubscription = 0;
    bool m_followingPortal = false;
    bool m_triedRead = false;
    int m_callsOut = 0;
    GSettings* m_settings = nullptr;
    GDBusConnection* m_sharedBus = nullptr;
    std::thread m_thread;
};

GnomeMotionPreference::GnomeMotionPreference(MainQueue& mainQueue, Log log, Options options)
    : m_published(std::make_shared<Published>()),
      m_worker(std::make_unique<Worker>(mainQueue, m_published, std::move(log), std::move(options))) {}

GnomeMotionPreference::~GnomeMotionPreference() = default;

bool GnomeMotionPreference::reducesMotion() const {
    return m_published->reducesMotion;
}

ChangeSignal& GnomeMotionPreference::changed() {
    return m_published->changed;
}

MotionPreferenceSource GnomeMotionPreference::source() const {
    return m_published->source;
}

} // namespace platform
