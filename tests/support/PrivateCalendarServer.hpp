#pragma once

#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <libecal/libecal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The desktop's calendar server (Evolution Data Server) on a session bus of the test's own,
// with its own home and data folders, started on demand by the bus as on a desktop. The test
// writes a calendar of its own through libecal, as a calendar program would. `reason()` says
// why the server could not start; the test then skips.
class PrivateCalendarServer {
public:
    explicit PrivateCalendarServer(const std::string& calendarName) {
        for (const char* folder : {"home", "data", "config", "cache", "runtime"}) {
            std::filesystem::create_directories(m_folder / folder);
        }
        std::filesystem::permissions(m_folder / "runtime", std::filesystem::perms::owner_all);
        // The bus daemon passes its environment on to the servers it starts.
        m_environment.set("HOME", (m_folder / "home").string())
            .set("XDG_DATA_HOME", (m_folder / "data").string())
            .set("XDG_CONFIG_HOME", (m_folder / "config").string())
            .set("XDG_CACHE_HOME", (m_folder / "cache").string())
            .set("XDG_RUNTIME_DIR", (m_folder / "runtime").string())
            .set("GSETTINGS_BACKEND", "memory")
            .set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        if (!std::filesystem::exists("/usr/libexec/evolution-source-registry")) {
            m_reason = "evolution-data-server is not installed";
            return;
        }
        // The server's own service files, copied, so that a test can take the factory's away.
        copyServiceFiles(m_folder / "services");
        m_bus = std::make_unique<PrivateSessionBus>(BusAudience::owner, m_folder / "services");
        if (!m_bus->started()) {
            m_reason = "no dbus-daemon";
            return;
        }
        m_environment.set("DBUS_SESSION_BUS_ADDRESS", m_bus->address());
        GError* error = nullptr;
        // The bus goes away with the test: that must not end the test's process.
        m_connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!m_connection) {
            fail("no connection to the test's bus", error);
            return;
        }
        g_dbus_connection_set_exit_on_close(m_connection, FALSE);
        m_registry = e_source_registry_new_sync(nullptr, &error);
        if (!m_registry) {
            fail("the source registry did not start", error);
            return;
        }
        m_source = e_source_new(nullptr, nullptr, &error);
        e_source_set_display_name(m_source, calendarName.c_str());
        auto* calendar = static_cast<ESourceBackend*>(e_source_get_extension(m_source, E_SOURCE_EXTENSION_CALENDAR));
        e_source_backend_set_backend_name(calendar, "local");
        if (!e_source_registry_commit_source_sync(m_registry, m_source, nullptr, &error)) {
            fail("the calendar could not be added", error);
            return;
        }
        EClient* client = e_cal_client_connect_sync(m_source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, static_cast<guint32>(-1),
                                                    nullptr, &error);
        if (client == nullptr) {
            fail("the calendar factory did not start", error);
            return;
        }
        m_client = E_CAL_CLIENT(client);
    }

    ~PrivateCalendarServer() {
        if (m_client) {
            g_object_unref(m_client);
        }
        if (m_source) {
            g_object_unref(m_source);
        }
        if (m_registry) {
            g_object_unref(m_registry);
        }
        if (m_connection) {
            g_object_unref(m_connection);
        }
    }

    PrivateCalendarServer(const PrivateCalendarServer&) = delete;
    PrivateCalendarServer& operator=(const PrivateCalendarServer&) = delete;

    // The bus's descriptions of the server's services, copied into `folder`, for a bus that
    // starts only them.
    static void copyServiceFiles(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/share/dbus-1/services", error)) {
            if (entry.path().filename().string().starts_with("org.gnome.evolution.dataserver.")) {
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename(), error);
            }
        }
    }

    bool started() const { return m_client != nullptr; }
    const std::string& reason() const { return m_reason; }

    // Adds the VEVENT written in `event`.
    bool add(const std::string& event) {
        ICalComponent* component = i_cal_component_new_from_string(event.c_str());
        GError* error = nullptr;
        gchar* uid = nullptr;
        const bool added = component && e_cal_client_create_object_sync(m_client, component, E_CAL_OPERATION_FLAG_NONE,
                                                                        &uid, nullptr, &error);
        g_free(uid);
        return finish(component, error, added);
    }

    // Changes one occurrence of a series: `event` carries its RECURRENCE-ID.
    bool changeOccurrence(const std::string& event) {
        ICalComponent* component = i_cal_component_new_from_string(event.c_str());
        GError* error = nullptr;
        const bool changed = component && e_cal_client_modify_object_sync(m_client, component, E_CAL_OBJ_MOD_THIS,
                                                                          E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
        return finish(component, error, changed);
    }

    // Removes the event `uid` with all its occurrences.
    bool remove(const std::string& uid) {
        GError* error = nullptr;
        const bool removed = e_cal_client_remove_object_sync(m_client, uid.c_str(), nullptr, E_CAL_OBJ_MOD_ALL,
                                                             E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
        return finish(nullptr, error, removed);
    }

    // Renames, disables or enables the calendar, as the desktop's settings would.
    bool describe(const std::string& name, bool enabled) {
        // Only the registry's own copy of the calendar is writable.
        ESource* registered = e_source_registry_ref_source(m_registry, e_source_get_uid(m_source));
        if (registered == nullptr) {
            m_reason = "the registry does not list the calendar";
            return false;
        }
        // That copy takes in the server's word on an earlier write on a thread of its own, and
        // may so take back a value set here before it is written: written until the server
        // holds it.
        bool held = false;
        for (int attempt = 0; attempt < 5 && !held; ++attempt) {
            e_source_set_display_name(registered, name.c_str());
            e_source_set_enabled(registered, enabled);
            GError* error = nullptr;
            if (!e_source_write_sync(registered, nullptr, &error)) {
                g_object_unref(registered);
                return finish(nullptr, error, false);
            }
            held = serverHolds(registered, name, enabled);
        }
        g_object_unref(registered);
        if (!held) {
            m_reason = "the server did not take the calendar's new name and state";
        }
        return held;
    }

    // Ends the calendar factory and its backends while the bus cannot start them again, as when
    // the server is being updated. True once none of them is left on the bus.
    bool stopFactory() {
        std::filesystem::rename(factoryService(), m_folder / "factory.service.hidden");
        for (const auto& name : busNames()) {
            if (const auto pid = processOf(name); pid > 0 && commandOf(pid).starts_with("evolution-calen")) {
                ::kill(pid, SIGKILL);
            }
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto names = busNames();
            if (std::none_of(names.begin(), names.end(), [this](const std::string& name) {
                    const auto pid = processOf(name);
                    return pid > 0 && commandOf(pid).starts_with("evolution-calen");
                })) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_reason = "the calendar factory did not end";
        return false;
    }

    // Lets the bus start the factory again when asked for it.
    void restoreFactory() { std::filesystem::rename(m_folder / "factory.service.hidden", factoryService()); }

    // Starts the factory, as the desktop's session does at login.
    bool startFactory() {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "StartServiceByName",
            g_variant_new("(su)", "org.gnome.evolution.dataserver.Calendar8", 0u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (reply == nullptr) {
            fail("the calendar factory did not start again", error);
            return false;
        }
        g_variant_unref(reply);
        return true;
    }

private:
    std::filesystem::path factoryService() const {
        return m_folder / "services" / "org.gnome.evolution.dataserver.Calendar8.service";
    }

    std::vector<std::string> busNames() const {
        std::vector<std::string> names;
        GVariant* reply = g_dbus_connection_call_sync(
            m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames", nullptr,
            G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply == nullptr) {
            return names;
        }
        GVariantIter* iterator = nullptr;
        const char* name = nullptr;
        g_variant_get(reply, "(as)", &iterator);
        while (g_variant_iter_next(iterator, "&s", &name)) {
            if (name[0] == ':') {
                names.emplace_back(name);
            }
        }
        g_variant_iter_free(iterator);
        g_variant_unref(reply);
        return names;
    }

    // The process behind a connection of the test's bus; 0 when it is gone.
    pid_t processOf(const std::string& name) const {
        GVariant* reply = g_dbus_connection_call_sync(m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                                      g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(u)"),
                                                      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply == nullptr) {
            return 0;
        }
        guint32 pid = 0;
        g_variant_get(reply, "(u)", &pid);
        g_variant_unref(reply);
        return static_cast<pid_t>(pid);
    }

    static std::string commandOf(pid_t pid) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
        std::string command;
        std::getline(file, command);
        return command;
    }

    // Whether the registry publishes `source` with that name and state, within a few seconds.
    bool serverHolds(ESource* source, const std::string& name, bool enabled) {
        GDBusObject* object = e_source_ref_dbus_object(source);
        if (object == nullptr) {
            return false;
        }
        const std::string path = g_dbus_object_get_object_path(object);
        g_object_unref(object);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            GVariant* reply =
                g_dbus_connection_call_sync(m_connection, "org.gnome.evolution.dataserver.Sources5", path.c_str(),
                                            "org.freedesktop.DBus.Properties", "Get",
                                            g_variant_new("(ss)", "org.gnome.evolution.dataserver.Source", "Data"),
                                            G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (reply != nullptr) {
                GVariant* boxed = nullptr;
                g_variant_get(reply, "(v)", &boxed);
                GKeyFile* file = g_key_file_new();
                const bool loaded =
                    g_variant_is_of_type(boxed, G_VARIANT_TYPE_STRING) &&
                    g_key_file_load_from_data(file, g_variant_get_string(boxed, nullptr), -1, G_KEY_FILE_NONE, nullptr);
                gchar* heldName = loaded ? g_key_file_get_string(file, "Data Source", "DisplayName", nullptr) : nullptr;
                const bool heldEnabled = loaded && g_key_file_get_boolean(file, "Data Source", "Enabled", nullptr);
                const bool matches = heldName != nullptr && name == heldName && heldEnabled == enabled;
                g_free(heldName);
                g_key_file_free(file);
                g_variant_unref(boxed);
                g_variant_unref(reply);
                if (matches) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void fail(const std::string& what, GError* error) {
        m_reason = what + (error ? std::string(": ") + error->message : std::string());
        g_clear_error(&error);
    }

    bool finish(ICalComponent* component, GError* error, bool done) {
        if (error) {
            m_reason = error->message;
            g_error_free(error);
        }
        if (component) {
            g_object_unref(component);
        }
        return done;
    }

    TemporaryDirectory m_folder;
    ScopedEnvironment m_environment;
    std::unique_ptr<PrivateSessionBus> m_bus;
    GDBusConnection* m_connection = nullptr;
    ESourceRegistry* m_registry = nullptr;
    ESource* m_source = nullptr;
    ECalClient* m_client = nullptr;
    std::string m_reason;
};

} // namespace testing_support
