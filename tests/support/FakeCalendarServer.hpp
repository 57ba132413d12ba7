#pragma once

#include <gio/gio.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The desktop's calendar server as the bus shows it, with one enabled calendar ("Fake") that
// holds `events` (VEVENT texts): a source registry and a calendar factory under the bus names
// the options give, on one connection of its own. The factory can be left out of its name (an
// interface the store does not know), and the calendar's views can hold back their "listed"
// answer until the test calls completeViews().
class FakeCalendarServer {
public:
    struct Options {
        std::string sourcesName = "org.gnome.evolution.dataserver.Sources5";
        std::string calendarsName = "org.gnome.evolution.dataserver.Calendar8";
        // False: the calendars name is owned but no factory answers under it.
        bool hasFactory = true;
        // False: the views list the events and wait for completeViews() to say they are done.
        bool completesViews = true;
        // False: the calendars the factory hands out lack a method the store uses.
        bool calendarsKnown = true;
    };

    FakeCalendarServer(const std::string& address, Options options, std::vector<std::string> events)
        : m_options(std::move(options)), m_events(std::move(events)), m_context(g_main_context_new()) {
        GError* error = nullptr;
        m_connection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (m_connection == nullptr) {
            g_clear_error(&error);
            return;
        }
        g_dbus_connection_set_exit_on_close(m_connection, FALSE);
        // Calls are answered on the fake's own thread.
        g_main_context_push_thread_default(m_context);
        exportObject(sourcesPath, managerXml);
        if (m_options.hasFactory) {
            exportObject(factoryPath, factoryXml);
        }
        exportObject(calendarPath, m_options.calendarsKnown ? calendarXml : olderCalendarXml);
        exportObject(viewPath, viewXml);
        g_main_context_pop_thread_default(m_context);
        m_ready = own(m_options.sourcesName) && own(m_options.calendarsName);
        m_thread = std::thread([this] {
            g_main_context_push_thread_default(m_context);
            while (!m_stopping) {
                g_main_context_iteration(m_context, TRUE);
            }
            g_main_context_pop_thread_default(m_context);
        });
    }

    ~FakeCalendarServer() {
        if (m_connection != nullptr) {
            for (const guint id : m_registrations) {
                g_dbus_connection_unregister_object(m_connection, id);
            }
            g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
        }
        m_stopping = true;
        g_main_context_wakeup(m_context);
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_connection != nullptr) {
            g_object_unref(m_connection);
        }
        g_main_context_unref(m_context);
    }

    FakeCalendarServer(const FakeCalendarServer&) = delete;
    FakeCalendarServer& operator=(const FakeCalendarServer&) = delete;

    bool started() const { return m_ready; }
    int startedViews() const { return m_startedViews; }

    // Tells the views started so far that they listed everything.
    void completeViews() {
        g_dbus_connection_emit_signal(m_connection, nullptr, viewPath, viewInterface, "Complete",
                                      g_variant_new("(ss)", "", ""), nullptr);
    }

private:
    static constexpr const char* sourcesPath = "/org/gnome/evolution/dataserver/SourceManager";
    static constexpr const char* factoryPath = "/org/gnome/evolution/dataserver/CalendarFactory";
    static constexpr const char* calendarPath = "/org/gnome/evolution/dataserver/Calendar/Fake";
    static constexpr const char* viewPath = "/org/gnome/evolution/dataserver/CalendarView/Fake";
    static constexpr const char* viewInterface = "org.gnome.evolution.dataserver.CalendarView";

    static constexpr const char* managerXml =
        "<node><interface name='org.freedesktop.DBus.ObjectManager'>"
        "<method name='GetManagedObjects'><arg type='a{oa{sa{sv}}}' direction='out'/></method>"
        "<signal name='InterfacesAdded'><arg type='o'/><arg type='a{sa{sv}}'/></signal>"
        "<signal name='InterfacesRemoved'><arg type='o'/><arg type='as'/></signal>"
        "</interface></node>";
    static constexpr const char* factoryXml =
        "<node><interface name='org.gnome.evolution.dataserver.CalendarFactory'>"
        "<method name='OpenCalendar'><arg type='s' direction='in'/><arg type='s' direction='out'/>"
        "<arg type='s' direction='out'/></method></interface></node>";
    static constexpr const char* calendarXml =
        "<node><interface name='org.gnome.evolution.dataserver.Calendar'>"
        "<method name='Open'><arg type='as' direction='out'/></method>"
        "<method name='Close'/>"
        "<method name='GetView'><arg type='s' direction='in'/><arg type='o' direction='out'/></method>"
        "<method name='GetObject'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='s' direction='out'/></method>"
        "<method name='GetTimezone'><arg type='s' direction='in'/><arg type='s' direction='out'/></method>"
        "</interface></node>";
    static constexpr const char* olderCalendarXml =
        "<node><interface name='org.gnome.evolution.dataserver.Calendar'>"
        "<method name='Open'><arg type='as' direction='out'/></method>"
        "<method name='Close'/>"
        "<method name='GetView'><arg type='s' direction='in'/><arg type='o' direction='out'/>"
        "<arg type='s' direction='out'/></method>"
        "</interface></node>";
    static constexpr const char* viewXml = "<node><interface name='org.gnome.evolution.dataserver.CalendarView'>"
                                           "<method name='Start'/><method name='Dispose'/>"
                                           "<signal name='ObjectsAdded'><arg type='as'/></signal>"
                                           "<signal name='ObjectsModified'><arg type='as'/></signal>"
                                           "<signal name='ObjectsRemoved'><arg type='as'/></signal>"
                                           "<signal name='Complete'><arg type='s'/><arg type='s'/></signal>"
                                           "</interface></node>";

    void exportObject(const char* path, const char* xml) {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable{&FakeCalendarServer::called, nullptr, nullptr, {}};
        const guint id =
            g_dbus_connection_register_object(m_connection, path, node->interfaces[0], &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        if (id != 0) {
            m_registrations.push_back(id);
        }
    }

    bool own(const std::string& name) {
        GVariant* reply =
            g_dbus_connection_call_sync(m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "RequestName", g_variant_new("(su)", name.c_str(), 4u),
                                        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply == nullptr) {
            return false;
        }
        guint result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        return result == 1; // the primary owner
    }

    static void called(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        static_cast<FakeCalendarServer*>(data)->answer(method, parameters, invocation);
    }

    void answer(const std::string& method, GVariant*, GDBusMethodInvocation* invocation) {
        if (method == "GetManagedObjects") {
            GVariantBuilder properties;
            g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&properties, "{sv}", "UID", g_variant_new_string("fake-calendar"));
            g_variant_builder_add(&properties, "{sv}", "Data",
                                  g_variant_new_string("[Data Source]\nDisplayName=Fake\nEnabled=true\n\n"
                                                       "[Calendar]\nBackendName=local\n"));
            GVariantBuilder interfaces;
            g_variant_builder_init(&interfaces, G_VARIANT_TYPE("a{sa{sv}}"));
            g_variant_builder_add(&interfaces, "{sa{sv}}", "org.gnome.evolution.dataserver.Source", &properties);
            GVariantBuilder objects;
            g_variant_builder_init(&objects, G_VARIANT_TYPE("a{oa{sa{sv}}}"));
            g_variant_builder_add(&objects, "{oa{sa{sv}}}", "/org/gnome/evolution/dataserver/SourceManager/Source_1",
                                  &interfaces);
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(a{oa{sa{sv}}})", &objects));
        } else if (method == "OpenCalendar") {
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(ss)", calendarPath, m_options.calendarsName.c_str()));
        } else if (method == "Open") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", nullptr));
        } else if (method == "GetView") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", viewPath));
        } else if (method == "Start") {
            ++m_startedViews;
            GVariantBuilder added;
            g_variant_builder_init(&added, G_VARIANT_TYPE("as"));
            for (const auto& event : m_events) {
                g_variant_builder_add(&added, "s", event.c_str());
            }
            g_dbus_connection_emit_signal(m_connection, nullptr, viewPath, viewInterface, "ObjectsAdded",
                                          g_variant_new("(as)", &added), nullptr);
            if (m_options.completesViews) {
                completeViews();
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (method == "Close" || method == "Dispose") {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.gnome.evolution.dataserver.NotFound",
                                                       "nothing of that here");
        }
    }

    Options m_options;
    std::vector<std::string> m_events;
    GMainContext* m_context;
    GDBusConnection* m_connection = nullptr;
    std::vector<guint> m_registrations;
    std::atomic<int> m_startedViews = 0;
    std::atomic<bool> m_stopping = false;
    bool m_ready = false;
    std::thread m_thread;
};

} // namespace testing_support
