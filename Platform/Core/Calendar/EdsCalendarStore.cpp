#include "Platform/Core/Calendar/EdsCalendarStore.hpp"

#include <libecal/libecal.h>
#include <libical/ical.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace platform {
namespace {

using namespace std::chrono_literals;

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* error) const {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
};
using Error = std::unique_ptr<GError, GErrorFree>;

std::string messageOf(const GError* error) {
    return error != nullptr && error->message != nullptr ? error->message : "unknown error";
}

std::string taken(gchar* text) {
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

// GLib would otherwise try to start a bus of its own (X11 autolaunch).
bool hasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

std::string serverTime(SystemTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// What the store needs to know of one component the server sent.
struct ComponentFacts {
    std::string uid;
    // Part of a recurring series (the series itself or one moved occurrence): the server
    // then gives the whole series, since its parts may lie on either side of the window.
    bool isSeriesPart = false;
    std::set<std::string> zoneIds;
};

ComponentFacts factsOf(const std::string& text) {
    ComponentFacts facts;
    std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> component(icalparser_parse_string(text.c_str()),
                                                                            icalcomponent_free);
    if (!component) {
        return facts;
    }
    if (const char* uid = icalcomponent_get_uid(component.get())) {
        facts.uid = uid;
    }
    for (icalproperty* property = icalcomponent_get_first_property(component.get(), ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(component.get(), ICAL_ANY_PROPERTY)) {
        const auto kind = icalproperty_isa(property);
        facts.isSeriesPart = facts.isSeriesPart || kind == ICAL_RRULE_PROPERTY || kind == ICAL_RDATE_PROPERTY ||
                             kind == ICAL_RECURRENCEID_PROPERTY;
        if (icalparameter* zone = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
            if (const char* tzid = icalparameter_get_tzid(zone)) {
                facts.zoneIds.insert(tzid);
            }
        }
    }
    return facts;
}

std::string textOf(ICalComponent* component) {
    return taken(i_cal_component_as_ical_string(component));
}

} // namespace

// Everything GLib lives on this thread, in a main context of its own; the store's methods
// reach it through the shared state below and by queuing work on that context.
class EdsCalendarStore::Worker {
public:
    Worker(Log log, CalendarExpansionLimits limits)
        : m_log(std::move(log)), m_limits(limits), m_context(g_main_context_new()), m_cancellable(g_cancellable_new()) {
        defer([this] { connect(); });
        m_thread = std::thread([this] { run(); });
    }

    ~Worker() {
        m_stopping = true;
        g_cancellable_cancel(m_cancellable.get());
        g_main_context_wakeup(m_context);
        m_thread.join();
        g_main_context_unref(m_context);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    CalendarServerState state() const {
        std::lock_guard lock(m_mutex);
        return m_state;
    }

    CalendarServerState waitUntilAnswered(std::chrono::milliseconds limit) const {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, limit, [this] { return m_state != CalendarServerState::connecting; });
        return m_state;
    }

    CalendarServerState reconnect() {
        {
            std::lock_guard lock(m_mutex);
            if (m_state == CalendarServerState::connected) {
                return m_state;
            }
            m_state = CalendarServerState::connecting;
        }
        defer([this] { connect(); });
        return waitUntilAnswered(10s);
    }

    std::vector<CalendarEventRecord> events(SystemTime from, SystemTime to) {
        struct Snapshot {
            std::string title;
            std::string text;
        };
        std::vector<Snapshot> snapshots;
        {
            std::unique_lock lock(m_mutex);
            if (m_state != CalendarServerState::connected) {
                return {};
            }
            if (!m_range || m_range->first > from || m_range->second < to) {
                // Room on both sides: the server compares windows without their zones, and the
                // window moves on with the clock.
                m_range = {from - 24h, to + 48h};
                ++m_rangeGeneration;
                defer([this] { openViews(); });
            }
            m_changed.wait_for(lock, 3s, [this] { return m_state != CalendarServerState::connected || isComplete(); });
            for (const auto& [uid, calendar] : m_calendars) {
                std::string text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//DovuNotch//Calendar server//EN\n";
                for (const auto& [tzid, zone] : calendar.zones) {
                    text += zone;
                }
                for (const auto& [seriesUid, components] : calendar.series) {
                    for (const auto& component : components) {
                        text += component;
                    }
                }
                text += "END:VCALENDAR\n";
                snapshots.push_back({calendar.title, std::move(text)});
            }
        }
        std::vector<CalendarEventRecord> records;
        for (const auto& snapshot : snapshots) {
            auto result = IcalCalendarReader::read(snapshot.text, snapshot.title, from, to, m_limits);
            std::move(result.records.begin(), result.records.end(), std::back_inserter(records));
            for (const auto& line : result.cutOffs) {
                log("calendar server: " + line);
            }
        }
        return records;
    }

    std::vector<CalendarSourceRecord> calendars() const {
        std::lock_guard lock(m_mutex);
        std::vector<CalendarSourceRecord> records;
        for (const auto& [uid, calendar] : m_calendars) {
            CalendarSourceRecord record;
            record.kind = CalendarSourceRecord::Kind::server;
            record.title = calendar.title;
            record.isReadable = calendar.isOpen;
            records.push_back(std::move(record));
        }
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& left, const auto& right) { return left.title < right.title; });
        return records;
    }

    ChangeSignal& changes() { return m_changes; }

private:
    // One calendar as the worker holds it (worker thread only).
    struct Link {
        Worker* worker = nullptr;
        std::string uid;
        GRef<ESource> source;
        GRef<ECalClient> client;
        GRef<ECalClientView> view;
        std::uint64_t viewGeneration = 0;
        bool viewComplete = false;
    };

    // One calendar as the store's readers see it. Guarded by m_mutex.
    struct CalendarData {
        std::string title;
        bool isOpen = false;
        std::uint64_t completeGeneration = 0;
        // The components of each series (or single event) by UID, as iCalendar text.
        std::map<std::string, std::vector<std::string>> series;
        // The VTIMEZONEs they name, by TZID.
        std::map<std::string, std::string> zones;
    };

    void log(const std::string& line) const {
        if (m_log) {
            m_log(line);
        }
    }

    // Runs `task` on the worker's thread from its own loop, never inline and never inside a
    // call to the server (some of them run the thread's main context while they wait).
    // Callable from any thread, also from within a signal of the server's objects.
    void defer(std::function<void()> task) {
        {
            std::lock_guard lock(m_tasksMutex);
            m_tasks.push_back(std::move(task));
        }
        g_main_context_wakeup(m_context);
    }

    void runTasks() {
        while (!m_stopping) {
            std::function<void()> task;
            {
                std::lock_guard lock(m_tasksMutex);
                if (m_tasks.empty()) {
                    return;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    // Guarded by m_mutex.
    bool isComplete() const {
        return std::all_of(m_calendars.begin(), m_calendars.end(), [this](const auto& entry) {
            return !entry.second.isOpen || entry.second.completeGeneration == m_rangeGeneration;
        });
    }

    void setState(CalendarServerState state) {
        {
            std::lock_guard lock(m_mutex);
            if (m_state == state) {
                return;
            }
            m_state = state;
        }
        m_changed.notify_all();
        scheduleNotice();
    }

    void run() {
        g_main_context_push_thread_default(m_context);
        while (!m_stopping) {
            runTasks();
            g_main_context_iteration(m_context, TRUE);
        }
        for (auto& [uid, link] : m_links) {
            closeView(*link);
        }
        m_links.clear();
        if (m_registry) {
            g_signal_handlers_disconnect_by_data(m_registry.get(), this);
            m_registry.reset();
        }
        if (m_noticeSource != nullptr) {
            g_source_destroy(m_noticeSource);
            g_source_unref(m_noticeSource);
        }
        g_main_context_pop_thread_default(m_context);
    }

    void connect() {
        if (m_registry) {
            setState(CalendarServerState::connected);
            return;
        }
        GError* rawBusError = nullptr;
        GRef<GDBusConnection> bus(
            hasSessionBus() ? g_bus_get_sync(G_BUS_TYPE_SESSION, m_cancellable.get(), &rawBusError) : nullptr);
        if (const Error busError(rawBusError); !bus) {
            log("calendar server: no session bus" + (busError ? ": " + messageOf(busError.get()) : std::string()));
            setState(CalendarServerState::noSessionBus);
            return;
        }
        // GLib ends the process when its shared bus connection closes; the app outlives the bus.
        g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
        GError* rawError = nullptr;
        m_registry.reset(e_source_registry_new_sync(m_cancellable.get(), &rawError));
        const Error error(rawError);
        if (!m_registry) {
            if (!g_cancellable_is_cancelled(m_cancellable.get())) {
                log("calendar server: " + messageOf(error.get()));
            }
            setState(CalendarServerState::unavailable);
            return;
        }
        for (const char* signal : {"source-added", "source-removed", "source-enabled", "source-disabled"}) {
            g_signal_connect_swapped(m_registry.get(), signal,
                                     G_CALLBACK(+[](Worker* self) { self->defer([self] { self->syncCalendars(); }); }),
                                     this);
        }
        g_signal_connect_swapped(m_registry.get(), "source-changed",
                                 G_CALLBACK(+[](Worker* self) { self->defer([self] { self->renameCalendars(); }); }),
                                 this);
        syncCalendars();
        setState(CalendarServerState::connected);
    }

    // Opens the enabled calendars not open yet and closes the ones gone or disabled.
    void syncCalendars() {
        GList* sources = e_source_registry_list_enabled(m_registry.get(), E_SOURCE_EXTENSION_CALENDAR);
        std::set<std::string> enabled;
        for (GList* item = sources; item != nullptr; item = item->next) {
            auto* source = E_SOURCE(item->data);
            const std::string uid = e_source_get_uid(source);
            enabled.insert(uid);
            if (!m_links.contains(uid)) {
                open(source);
            }
        }
        g_list_free_full(sources, g_object_unref);
        for (auto entry = m_links.begin(); entry != m_links.end();) {
            if (enabled.contains(entry->first)) {
                ++entry;
                continue;
            }
            closeView(*entry->second);
            {
                std::lock_guard lock(m_mutex);
                m_calendars.erase(entry->first);
            }
            entry = m_links.erase(entry);
        }
        m_changed.notify_all();
        scheduleNotice();
    }

    void renameCalendars() {
        bool renamed = false;
        {
            std::lock_guard lock(m_mutex);
            for (auto& [uid, link] : m_links) {
                std::string title = e_source_get_display_name(link->source.get());
                auto& calendar = m_calendars[uid];
                renamed = renamed || calendar.title != title;
                calendar.title = std::move(title);
            }
        }
        if (renamed) {
            scheduleNotice();
        }
    }

    void open(ESource* source) {
        auto link = std::make_unique<Link>();
        link->worker = this;
        link->uid = e_source_get_uid(source);
        link->source.reset(E_SOURCE(g_object_ref(source)));
        GError* rawError = nullptr;
        // Local calendars never report "connected", so a finite wait always runs out: do not wait.
        EClient* client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, static_cast<guint32>(-1),
                                                    m_cancellable.get(), &rawError);
        const Error error(rawError);
        const std::string title = e_source_get_display_name(source);
        if (client == nullptr) {
            log("calendar server: cannot open \"" + title + "\": " + messageOf(error.get()));
        } else {
            link->client.reset(E_CAL_CLIENT(client));
            g_signal_connect_swapped(client, "backend-died", G_CALLBACK(+[](Link* dead) {
                                         dead->worker->log("calendar server: the backend of a calendar stopped");
                                         dead->worker->forget(dead->uid);
                                     }),
                                     link.get());
        }
        {
            std::lock_guard lock(m_mutex);
            auto& calendar = m_calendars[link->uid];
            calendar.title = title;
            calendar.isOpen = client != nullptr;
        }
        Link& opened = *link;
        m_links[link->uid] = std::move(link);
        openView(opened);
    }

    // A calendar whose backend went away: dropped now, opened again by the next sync.
    void forget(const std::string& uid) {
        defer([this, uid] {
            if (const auto entry = m_links.find(uid); entry != m_links.end()) {
                closeView(*entry->second);
                m_links.erase(entry);
            }
            {
                std::lock_guard lock(m_mutex);
                m_calendars.erase(uid);
            }
            syncCalendars();
        });
    }

    void openViews() {
        for (auto& [uid, link] : m_links) {
            openView(*link);
        }
    }

    void closeView(Link& link) {
        if (link.client) {
            g_signal_handlers_disconnect_by_data(link.client.get(), &link);
        }
        if (link.view) {
            g_signal_handlers_disconnect_by_data(link.view.get(), &link);
            e_cal_client_view_stop(link.view.get(), nullptr);
            link.view.reset();
        }
    }

    void openView(Link& link) {
        std::optional<std::pair<SystemTime, SystemTime>> range;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            range = m_range;
            generation = m_rangeGeneration;
            auto& calendar = m_calendars[link.uid];
            calendar.series.clear();
        }
        if (link.view) {
            g_signal_handlers_disconnect_by_data(link.view.get(), &link);
            e_cal_client_view_stop(link.view.get(), nullptr);
            link.view.reset();
        }
        if (!range || !link.client) {
            return;
        }
        const std::string query = "(occur-in-time-range? (make-time \"" + serverTime(range->first) +
                                  "\") (make-time \"" + serverTime(range->second) + "\"))";
        ECalClientView* view = nullptr;
        GError* rawError = nullptr;
        e_cal_client_get_view_sync(link.client.get(), query.c_str(), &view, m_cancellable.get(), &rawError);
        const Error error(rawError);
        link.viewGeneration = generation;
        link.viewComplete = false;
        if (view == nullptr) {
            log("calendar server: cannot watch a calendar: " + messageOf(error.get()));
            markComplete(link);
            return;
        }
        link.view.reset(view);
        g_signal_connect(view, "objects-added", G_CALLBACK(+[](ECalClientView*, const GSList* objects, Link* self) {
                             self->worker->takeComponents(*self, objects);
                         }),
                         &link);
        g_signal_connect(view, "objects-modified", G_CALLBACK(+[](ECalClientView*, const GSList* objects, Link* self) {
                             self->worker->takeComponents(*self, objects);
                         }),
                         &link);
        g_signal_connect(view, "objects-removed", G_CALLBACK(+[](ECalClientView*, const GSList* ids, Link* self) {
                             self->worker->removeComponents(*self, ids);
                         }),
                         &link);
        g_signal_connect(view, "complete", G_CALLBACK(+[](ECalClientView*, const GError* failure, Link* self) {
                             if (failure != nullptr) {
                                 self->worker->log("calendar server: " + messageOf(failure));
                             }
                             self->worker->markComplete(*self);
                         }),
                         &link);
        GError* rawStartError = nullptr;
        e_cal_client_view_start(view, &rawStartError);
        if (const Error startError(rawStartError); startError) {
            log("calendar server: cannot watch a calendar: " + messageOf(startError.get()));
            markComplete(link);
        }
    }

    void markComplete(Link& link) {
        link.viewComplete = true;
        {
            std::lock_guard lock(m_mutex);
            m_calendars[link.uid].completeGeneration = link.viewGeneration;
        }
        m_changed.notify_all();
    }

    // The whole series of `uid` as the server holds it; empty when it is gone.
    std::vector<std::string> seriesOf(Link& link, const std::string& uid) {
        GSList* components = nullptr;
        GError* rawError = nullptr;
        e_cal_client_get_objects_for_uid_sync(link.client.get(), uid.c_str(), &components, m_cancellable.get(),
                                              &rawError);
        const Error error(rawError);
        std::vector<std::string> texts;
        for (GSList* item = components; item != nullptr; item = item->next) {
            texts.push_back(textOf(e_cal_component_get_icalcomponent(E_CAL_COMPONENT(item->data))));
        }
        g_slist_free_full(components, g_object_unref);
        return texts;
    }

    // The VTIMEZONE of `tzid` as the calendar defines it; empty when it has none.
    std::string zoneOf(Link& link, const std::string& tzid) {
        ICalTimezone* zone = nullptr;
        GError* rawError = nullptr;
        e_cal_client_get_timezone_sync(link.client.get(), tzid.c_str(), &zone, m_cancellable.get(), &rawError);
        const Error error(rawError);
        if (zone == nullptr) {
            return {};
        }
        GRef<ICalComponent> component(i_cal_timezone_get_component(zone));
        return component ? textOf(component.get()) : std::string();
    }

    void takeComponents(Link& link, const GSList* objects) {
        std::map<std::string, std::vector<std::string>> series;
        std::set<std::string> zoneIds;
        for (const GSList* item = objects; item != nullptr; item = item->next) {
            std::string text = textOf(I_CAL_COMPONENT(item->data));
            auto facts = factsOf(text);
            if (facts.uid.empty()) {
                continue;
            }
            zoneIds.merge(facts.zoneIds);
            if (facts.isSeriesPart) {
                series[facts.uid] = seriesOf(link, facts.uid);
            } else {
                series[facts.uid] = {std::move(text)};
            }
        }
        std::set<std::string> known;
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [tzid, zone] : m_calendars[link.uid].zones) {
                known.insert(tzid);
            }
        }
        std::map<std::string, std::string> zones;
        for (const auto& tzid : zoneIds) {
            if (!known.contains(tzid)) {
                if (auto zone = zoneOf(link, tzid); !zone.empty()) {
                    zones[tzid] = std::move(zone);
                }
            }
        }
        {
            std::lock_guard lock(m_mutex);
            auto& calendar = m_calendars[link.uid];
            for (auto& [uid, components] : series) {
                calendar.series[uid] = std::move(components);
            }
            calendar.zones.merge(zones);
        }
        if (link.viewComplete) {
            scheduleNotice();
        }
    }

    void removeComponents(Link& link, const GSList* ids) {
        std::map<std::string, std::vector<std::string>> remaining;
        for (const GSList* item = ids; item != nullptr; item = item->next) {
            const auto* id = static_cast<const ECalComponentId*>(item->data);
            const char* uid = e_cal_component_id_get_uid(id);
            const char* rid = e_cal_component_id_get_rid(id);
            if (uid == nullptr) {
                continue;
            }
            // A moved occurrence removed leaves the rest of its series.
            remaining[uid] = rid != nullptr && rid[0] != '\0' ? seriesOf(link, uid) : std::vector<std::string>{};
        }
        {
            std::lock_guard lock(m_mutex);
            auto& calendar = m_calendars[link.uid];
            for (auto& [uid, components] : remaining) {
                if (components.empty()) {
                    calendar.series.erase(uid);
                } else {
                    calendar.series[uid] = std::move(components);
                }
            }
        }
        if (link.viewComplete) {
            scheduleNotice();
        }
    }

    // Observers hear of a burst of changes (a calendar syncing hundreds of events) once.
    void scheduleNotice() {
        if (m_noticeSource != nullptr) {
            return;
        }
        m_noticeSource = g_timeout_source_new(250);
        g_source_set_callback(
            m_noticeSource,
            [](gpointer data) -> gboolean {
                auto* self = static_cast<Worker*>(data);
                g_source_unref(self->m_noticeSource);
                self->m_noticeSource = nullptr;
                self->m_changes.notify();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        g_source_attach(m_noticeSource, m_context);
    }

    Log m_log;
    CalendarExpansionLimits m_limits;
    GMainContext* m_context;
    GRef<GCancellable> m_cancellable;
    ChangeSignal m_changes;

    // Worker thread only.
    GRef<ESourceRegistry> m_registry;
    std::map<std::string, std::unique_ptr<Link>> m_links;
    GSource* m_noticeSource = nullptr;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    CalendarServerState m_state = CalendarServerState::connecting; // Guarded by m_mutex.
    // The window the views watch and its generation. Guarded by m_mutex.
    std::optional<std::pair<SystemTime, SystemTime>> m_range;
    std::uint64_t m_rangeGeneration = 0;
    std::map<std::string, CalendarData> m_calendars; // Guarded by m_mutex.

    std::atomic<bool> m_stopping = false;
    std::mutex m_tasksMutex;
    std::deque<std::function<void()>> m_tasks; // Guarded by m_tasksMutex.
    std::thread m_thread;
};

EdsCalendarStore::EdsCalendarStore(Log log, CalendarExpansionLimits limits) : m_log(std::move(log)), m_limits(limits) {}

EdsCalendarStore::~EdsCalendarStore() = default;

EdsCalendarStore::Worker& EdsCalendarStore::worker() const {
    std::call_once(m_started, [this] { m_worker = std::make_unique<Worker>(m_log, m_limits); });
    return *m_worker;
}

CalendarAccess EdsCalendarStore::authorizationStatus() const {
    return worker().state() == CalendarServerState::connected ? CalendarAccess::fullAccess
                                                              : CalendarAccess::notDetermined;
}

CalendarAccess EdsCalendarStore::requestFullAccess() {
    return worker().reconnect() == CalendarServerState::connected ? CalendarAccess::fullAccess
                                                                  : CalendarAccess::notDetermined;
}

std::vector<CalendarEventRecord> EdsCalendarStore::events(SystemTime from, SystemTime to) const {
    return worker().events(from, to);
}

std::vector<CalendarSourceRecord> EdsCalendarStore::calendars() const {
    return worker().calendars();
}

CalendarServerState EdsCalendarStore::serverState() const {
    return worker().state();
}

Subscription EdsCalendarStore::observeChanges(std::function<void()> observer) {
    return worker().changes().subscribe(std::move(observer));
}

CalendarServerState EdsCalendarStore::waitUntilAnswered(std::chrono::milliseconds limit) const {
    return worker().waitUntilAnswered(limit);
}

} // namespace platform
