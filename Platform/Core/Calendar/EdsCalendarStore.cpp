#include "Platform/Core/Calendar/EdsCalendarStore.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/Core/Calendar/EdsServiceNames.hpp"
#include "Platform/Core/Calendar/EdsSourceList.hpp"
#include "Platform/Core/Calendar/IcalModule.hpp"
#include "Platform/Core/Files/AppPaths.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace platform {
namespace {

using namespace std::chrono_literals;

// The server's objects and interfaces; its bus names carry versions and are found on the bus.
constexpr const char* sourcesPath = "/org/gnome/evolution/dataserver/SourceManager";
constexpr const char* sourceInterface = "org.gnome.evolution.dataserver.Source";
constexpr const char* objectManagerInterface = "org.freedesktop.DBus.ObjectManager";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* factoryPath = "/org/gnome/evolution/dataserver/CalendarFactory";
constexpr const char* factoryInterface = "org.gnome.evolution.dataserver.CalendarFactory";
constexpr const char* calendarInterface = "org.gnome.evolution.dataserver.Calendar";
constexpr const char* viewInterface = "org.gnome.evolution.dataserver.CalendarView";

// How long a calendar that failed to open waits before the next try, by the tries so far; the
// last delay repeats while the calendar stays enabled.
constexpr std::array retryDelays{1s, 2s, 5s, 15s, 60s};

template <typename T>
using GRef = gio::Ref<T>;
using gio::Variant;

std::string serverTime(SystemTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Whether the user has a calendar or an online account of the server's own: a source file with a
// calendar or a collection in the server's sources folder (its built-in sources are not there).
bool hasOwnCalendarSource(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".source") {
            continue;
        }
        GKeyFile* file = g_key_file_new();
        const bool loaded = g_key_file_load_from_file(file, entry.path().c_str(), G_KEY_FILE_NONE, nullptr);
        const bool own = loaded && (g_key_file_has_group(file, "Calendar") || g_key_file_has_group(file, "Collection"));
        g_key_file_free(file);
        if (own) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> stringsOf(GVariant* array) {
    std::vector<std::string> strings;
    GVariantIter iterator;
    const char* text = nullptr;
    g_variant_iter_init(&iterator, array);
    while (g_variant_iter_next(&iterator, "&s", &text)) {
        strings.emplace_back(text);
    }
    return strings;
}

} // namespace

// Everything of the bus lives on this thread, in a main context of its own; the store's methods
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
        return combinedState();
    }

    // Whether the registry answered, so the server's calendars may be read.
    bool isListed() const {
        std::lock_guard lock(m_mutex);
        return m_state == CalendarServerState::connected;
    }

    std::string problem() const {
        std::lock_guard lock(m_mutex);
        if (m_state != CalendarServerState::connected) {
            return m_problem;
        }
        // Every calendar failing alike (the factory is gone) is one reason; else the first
        // calendar that fails is named with its own.
        std::set<std::string> reasons;
        std::string named;
        bool allFailed = true;
        for (const auto& [uid, calendar] : m_calendars) {
            if (calendar.phase != Phase::failed) {
                allFailed = false;
                continue;
            }
            reasons.insert(calendar.failure);
            if (named.empty()) {
                named = "\u201c" + calendar.title + "\u201d: " + calendar.failure;
            }
        }
        return allFailed && reasons.size() == 1 ? *reasons.begin() : named;
    }

    CalendarServerState waitUntilAnswered(std::chrono::milliseconds limit) const {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, limit, [this] { return m_state != CalendarServerState::connecting; });
        return combinedState();
    }

    CalendarServerState reconnect() {
        {
            std::lock_guard lock(m_mutex);
            if (m_state == CalendarServerState::connected) {
                return combinedState();
            }
            m_state = CalendarServerState::connecting;
        }
        defer([this] {
            if (m_mayStart) {
                connect();
            } else {
                wake();
            }
        });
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
            record.isReadable = calendar.phase != Phase::failed;
            record.isLoading = isLoading(calendar);
            record.problem = calendar.failure;
            records.push_back(std::move(record));
        }
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& left, const auto& right) { return left.title < right.title; });
        return records;
    }

    ChangeSignal& changes() { return m_changes; }

    // Lets a server that waits to be needed start now.
    void activate() {
        defer([this] { wake(); });
    }

private:
    // One calendar as the worker holds it (worker thread only).
    struct Link {
        std::string uid;
        std::string title;
        std::uint64_t serial = 0;
        // Where the server keeps the open calendar: its path, and the unique bus name of the
        // process behind it, which every call and signal of the calendar goes by.
        std::string path;
        std::string owner;
        guint ownerWatch = 0;
        std::string viewPath;
        std::uint64_t viewSerial = 0;
        std::vector<guint> viewSignals;
        std::uint64_t viewGeneration = 0;
        bool viewComplete = false;
        // Tries that failed in a row, and the next one while it waits.
        std::size_t failures = 0;
        GSource* retry = nullptr;

        bool isOpen() const { return !owner.empty(); }
    };

    // Names a calendar (or one of its views) to the bus's callbacks, which may still arrive
    // after the calendar was closed.
    struct LinkToken {
        Worker* worker;
        std::string uid;
        std::uint64_t serial;
    };
    static void deleteToken(gpointer token) { delete static_cast<LinkToken*>(token); }

    enum class Phase { opening, open, failed };

    // One calendar as the store's readers see it. Guarded by m_mutex.
    struct CalendarData {
        std::string title;
        Phase phase = Phase::opening;
        std::string failure;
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

    // Runs `task` on the worker's thread from its own loop, never inline. Callable from any thread.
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
            return entry.second.phase != Phase::open || entry.second.completeGeneration == m_rangeGeneration;
        });
    }

    // Opening, or open without a window listed yet. Guarded by m_mutex.
    bool isLoading(const CalendarData& calendar) const {
        return calendar.phase == Phase::opening ||
               (calendar.phase == Phase::open && (!m_range || calendar.completeGeneration != m_rangeGeneration));
    }

    // The registry's state, then whether every calendar answered. Guarded by m_mutex.
    CalendarServerState combinedState() const {
        if (m_state != CalendarServerState::connected) {
            return m_state;
        }
        bool failed = false;
        for (const auto& [uid, calendar] : m_calendars) {
            if (isLoading(calendar)) {
                return CalendarServerState::loading;
            }
            failed = failed || calendar.phase == Phase::failed;
        }
        return failed ? CalendarServerState::calendarsUnreachable : CalendarServerState::connected;
    }

    void setState(CalendarServerState state, std::string problem = {}) {
        {
            std::lock_guard lock(m_mutex);
            if (m_state == state && m_problem == problem) {
                return;
            }
            m_state = state;
            m_problem = std::move(problem);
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
            close(*link);
        }
        m_links.clear();
        unwatchRegistry();
        stopWaiting();
        if (m_factoryWatch != 0) {
            g_bus_unwatch_name(m_factoryWatch);
        }
        if (m_noticeSource != nullptr) {
            g_source_destroy(m_noticeSource);
            g_source_unref(m_noticeSource);
        }
        // Signals queued for the subscriptions just ended find nothing left to do.
        while (g_main_context_iteration(m_context, FALSE)) {
        }
        g_main_context_pop_thread_default(m_context);
    }

    // A call to the server that waits for its answer (of `replyType`); on failure the answer is
    // empty and `failure` says why.
    Variant call(const std::string& name, const std::string& path, const char* interface, const char* method,
                 GVariant* arguments, const char* replyType, std::string& failure) {
        return gio::call(m_bus.get(), name, path.c_str(), interface, method, arguments, G_VARIANT_TYPE(replyType), -1,
                         &failure, m_cancellable.get());
    }

    // A call whose answer nobody waits for: the server's own tidying up.
    void tell(const std::string& name, const std::string& path, const char* interface, const char* method) {
        g_dbus_connection_call(m_bus.get(), name.c_str(), path.c_str(), interface, method, nullptr, nullptr,
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
    }

    void connect() {
        if (m_sourcesListed) {
            setState(CalendarServerState::connected);
            return;
        }
        if (!m_bus) {
            std::string busFailure;
            m_bus = gio::connectToBus(gio::sessionBusAddress(), busFailure);
            if (!m_bus) {
                log("calendar server: " + busFailure);
                setState(CalendarServerState::noSessionBus, busFailure);
                return;
            }
        }
        if (!m_mayStart) {
            // Watched first, so that nothing falls between the look and the watch.
            watchForNeed();
            if (!isRegistryRunning() && !hasOwnCalendarSource(sourcesFolder())) {
                setState(CalendarServerState::absent);
                return;
            }
            m_mayStart = true;
            stopWaiting();
        }
        if (!m_names && !findNames()) {
            return;
        }
        std::string failure;
        if (!listSources(failure)) {
            if (!g_cancellable_is_cancelled(m_cancellable.get())) {
                log("calendar server: " + failure);
            }
            setState(CalendarServerState::unavailable, failure);
            return;
        }
        syncCalendars();
        setState(CalendarServerState::connected);
    }

    static std::filesystem::path sourcesFolder() { return AppPaths::configDirectory() / "evolution" / "sources"; }

    bool isRegistryRunning() {
        std::string failure;
        const auto reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                                nullptr, "(as)", failure);
        if (!reply) {
            return false;
        }
        const Variant names(g_variant_get_child_value(reply.get(), 0));
        const auto owned = stringsOf(names.get());
        return !EdsServiceNames::versionsOf(owned, EdsServiceNames::sourcesPrefix).empty();
    }

    // While nothing of the server runs and the user has no calendar in it, the server is not
    // started for nothing. It is once its registry starts, a calendar of the user's appears in
    // its sources folder, or someone asks (activate(), reconnect()).
    void watchForNeed() {
        if (m_registryStarts != 0) {
            return;
        }
        m_registryStarts = g_dbus_connection_signal_subscribe(
            m_bus.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
            nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                gpointer self) {
                if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sss)"))) {
                    return;
                }
                const char* name = nullptr;
                const char* owner = nullptr;
                g_variant_get(parameters, "(&s&s&s)", &name, nullptr, &owner);
                if (std::string(name).starts_with(EdsServiceNames::sourcesPrefix) && owner[0] != '\0') {
                    static_cast<Worker*>(self)->wake();
                }
            },
            this, nullptr);
        const GRef<GFile> folder(g_file_new_for_path(sourcesFolder().c_str()));
        m_sourcesMonitor.reset(g_file_monitor_directory(folder.get(), G_FILE_MONITOR_NONE, nullptr, nullptr));
        if (m_sourcesMonitor) {
            g_signal_connect(m_sourcesMonitor.get(), "changed",
                             G_CALLBACK(+[](GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self) {
                                 if (hasOwnCalendarSource(sourcesFolder())) {
                                     static_cast<Worker*>(self)->wake();
                                 }
                             }),
                             this);
        }
    }

    void wake() {
        if (m_stopping || m_mayStart) {
            return;
        }
        m_mayStart = true;
        stopWaiting();
        setState(CalendarServerState::connecting);
        connect();
    }

    void stopWaiting() {
        if (m_registryStarts != 0) {
            g_dbus_connection_signal_unsubscribe(m_bus.get(), m_registryStarts);
            m_registryStarts = 0;
        }
        if (m_sourcesMonitor) {
            g_signal_handlers_disconnect_by_data(m_sourcesMonitor.get(), this);
            g_file_monitor_cancel(m_sourcesMonitor.get());
            m_sourcesMonitor.reset();
        }
    }

    // The server's names at the versions it speaks; the ones it offers that the store does not
    // know are logged once each, and without a pair the server counts as unavailable.
    bool findNames() {
        auto found = findEdsServiceNames(m_bus.get(), m_cancellable.get());
        for (const auto& name : found.unknown) {
            if (m_loggedUnknown.insert(name).second) {
                log("calendar server: " + name + " speaks an interface this app does not know; it is not used");
            }
        }
        if (!found.names) {
            if (!g_cancellable_is_cancelled(m_cancellable.get())) {
                log("calendar server: " + found.failure);
            }
            setState(CalendarServerState::unavailable, found.failure);
            return false;
        }
        m_names = std::move(found.names);
        watchRegistry();
        watchFactory();
        return true;
    }

    // A calendar factory that (re)starts: every enabled calendar not open is tried at once.
    void watchFactory() {
        m_factoryWatch = g_bus_watch_name_on_connection(
            m_bus.get(), m_names->calendars.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar*, gpointer self) {
                static_cast<Worker*>(self)->retryClosed();
            },
            nullptr, this, nullptr);
    }

    void retryClosed() {
        if (m_stopping || !m_sourcesListed) {
            return;
        }
        for (auto& [uid, link] : m_links) {
            if (!link->isOpen()) {
                tryOpen(*link);
            }
        }
    }

    // Follows the registry's sources as they come, go and change, and the registry itself
    // starting again. Subscribed before the first listing, so that no change falls between.
    void watchRegistry() {
        const char* sourcesService = m_names->sources.c_str();
        const auto onSignal = +[](GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* signal,
                                  GVariant* parameters, gpointer self) {
            static_cast<Worker*>(self)->registryChanged(path, signal, parameters);
        };
        for (const char* signal : {"InterfacesAdded", "InterfacesRemoved"}) {
            m_registrySignals.push_back(g_dbus_connection_signal_subscribe(
                m_bus.get(), sourcesService, objectManagerInterface, signal, sourcesPath, nullptr,
                G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr));
        }
        m_registrySignals.push_back(g_dbus_connection_signal_subscribe(
            m_bus.get(), sourcesService, propertiesInterface, "PropertiesChanged", nullptr, sourceInterface,
            G_DBUS_SIGNAL_FLAGS_NONE, onSignal, this, nullptr));
        m_registryWatch = g_bus_watch_name_on_connection(
            m_bus.get(), sourcesService, G_BUS_NAME_WATCHER_FLAGS_NONE,
            +[](GDBusConnection*, const gchar*, const gchar* owner, gpointer self) {
                static_cast<Worker*>(self)->registryAppeared(owner);
            },
            nullptr, this, nullptr);
    }

    void unwatchRegistry() {
        for (const guint subscription : m_registrySignals) {
            g_dbus_connection_signal_unsubscribe(m_bus.get(), subscription);
        }
        m_registrySignals.clear();
        if (m_registryWatch != 0) {
            g_bus_unwatch_name(m_registryWatch);
            m_registryWatch = 0;
        }
    }

    // A registry that started again (a new owner of its name) is listed anew, and one that could
    // not be listed before is connected to now.
    void registryAppeared(const std::string& owner) {
        const bool restarted = !m_registryOwner.empty() && m_registryOwner != owner;
        m_registryOwner = owner;
        if (m_stopping) {
            return;
        }
        if (!m_sourcesListed) {
            connect();
            return;
        }
        if (!restarted) {
            return;
        }
        std::string failure;
        if (!listSources(failure)) {
            log("calendar server: " + failure);
            return;
        }
        syncCalendars();
        renameCalendars();
        retryClosed();
    }

    bool listSources(std::string& failure) {
        const auto reply = call(m_names->sources, sourcesPath, objectManagerInterface, "GetManagedObjects", nullptr,
                                "(a{oa{sa{sv}}})", failure);
        if (!reply) {
            return false;
        }
        m_sources.clear();
        const Variant objects(g_variant_get_child_value(reply.get(), 0));
        GVariantIter iterator;
        const char* path = nullptr;
        GVariant* interfaces = nullptr;
        g_variant_iter_init(&iterator, objects.get());
        while (g_variant_iter_next(&iterator, "{&o@a{sa{sv}}}", &path, &interfaces)) {
            const Variant owned(interfaces);
            takeSource(path, interfaces);
        }
        m_sourcesListed = true;
        return true;
    }

    // `interfaces` (a{sa{sv}}) of the registry's object at `path`.
    void takeSource(const char* path, GVariant* interfaces) {
        const Variant properties(g_variant_lookup_value(interfaces, sourceInterface, G_VARIANT_TYPE("a{sv}")));
        if (!properties) {
            return;
        }
        const char* uid = nullptr;
        const char* description = nullptr;
        if (g_variant_lookup(properties.get(), "UID", "&s", &uid) &&
            g_variant_lookup(properties.get(), "Data", "&s", &description)) {
            m_sources.set(path, uid, description);
        }
    }

    void registryChanged(const char* path, const char* signal, GVariant* parameters) {
        if (m_stopping || !m_sourcesListed) {
            return;
        }
        const std::string name = signal;
        if (name == "InterfacesAdded" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oa{sa{sv}})"))) {
            const char* added = nullptr;
            GVariant* interfaces = nullptr;
            g_variant_get(parameters, "(&o@a{sa{sv}})", &added, &interfaces);
            const Variant owned(interfaces);
            takeSource(added, interfaces);
        } else if (name == "InterfacesRemoved" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oas)"))) {
            const char* removed = nullptr;
            GVariant* interfaces = nullptr;
            g_variant_get(parameters, "(&o@as)", &removed, &interfaces);
            const Variant owned(interfaces);
            const auto names = stringsOf(interfaces);
            if (std::find(names.begin(), names.end(), sourceInterface) != names.end()) {
                m_sources.remove(removed);
            }
        } else if (name == "PropertiesChanged" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) {
            const Variant changed(g_variant_get_child_value(parameters, 1));
            const char* description = nullptr;
            if (!g_variant_lookup(changed.get(), "Data", "&s", &description)) {
                return;
            }
            m_sources.describe(path, description);
        } else {
            return;
        }
        syncCalendars();
        renameCalendars();
    }

    // Opens the enabled calendars not open yet and closes the ones gone or disabled.
    void syncCalendars() {
        const auto enabled = m_sources.enabledCalendars();
        for (const auto& [uid, title] : enabled) {
            if (!m_links.contains(uid)) {
                open(uid, title);
            }
        }
        for (auto entry = m_links.begin(); entry != m_links.end();) {
            if (enabled.contains(entry->first)) {
                ++entry;
                continue;
            }
            close(*entry->second);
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
        const auto enabled = m_sources.enabledCalendars();
        bool renamed = false;
        {
            std::lock_guard lock(m_mutex);
            for (auto& [uid, link] : m_links) {
                const auto named = enabled.find(uid);
                if (named == enabled.end()) {
                    continue;
                }
                auto& calendar = m_calendars[uid];
                renamed = renamed || calendar.title != named->second;
                calendar.title = named->second;
                link->title = named->second;
            }
        }
        if (renamed) {
            scheduleNotice();
        }
    }

    void open(const std::string& uid, const std::string& title) {
        auto link = std::make_unique<Link>();
        link->uid = uid;
        link->title = title;
        link->serial = ++m_serial;
        {
            std::lock_guard lock(m_mutex);
            m_calendars[uid].title = title;
        }
        Link& opened = *link;
        m_links[uid] = std::move(link);
        tryOpen(opened);
    }

    // Opens the calendar and watches the window in it; on failure it is tried again later.
    void tryOpen(Link& link) {
        cancelRetry(link);
        // A calendar tried again keeps telling why it failed until it opens.
        if (link.failures == 0) {
            setPhase(link, Phase::opening, {});
        }
        std::string failure;
        if (!openCalendar(link, failure)) {
            if (g_cancellable_is_cancelled(m_cancellable.get())) {
                return;
            }
            if (link.failures == 0) {
                log("calendar server: cannot open \"" + link.title + "\": " + failure);
            }
            failed(link, failure);
            return;
        }
        setPhase(link, Phase::open, {});
        link.failures = 0;
        openView(link);
    }

    void setPhase(const Link& link, Phase phase, std::string failure) {
        {
            std::lock_guard lock(m_mutex);
            auto& calendar = m_calendars[link.uid];
            calendar.phase = phase;
            calendar.failure = std::move(failure);
        }
        m_changed.notify_all();
        scheduleNotice();
    }

    // A calendar that cannot be read now: closed, and tried again after the next delay.
    void failed(Link& link, std::string failure) {
        close(link);
        {
            std::lock_guard lock(m_mutex);
            m_calendars[link.uid].series.clear();
        }
        setPhase(link, Phase::failed, std::move(failure));
        const auto delay = retryDelays[std::min(link.failures, retryDelays.size() - 1)];
        ++link.failures;
        link.retry = g_timeout_source_new(static_cast<guint>(std::chrono::milliseconds(delay).count()));
        g_source_set_callback(
            link.retry,
            [](gpointer data) -> gboolean {
                const auto& token = *static_cast<LinkToken*>(data);
                token.worker->retryReached(token);
                return G_SOURCE_REMOVE;
            },
            new LinkToken{this, link.uid, link.serial}, deleteToken);
        g_source_attach(link.retry, m_context);
    }

    void retryReached(const LinkToken& token) {
        const auto entry = m_links.find(token.uid);
        if (m_stopping || entry == m_links.end() || entry->second->serial != token.serial) {
            return;
        }
        // The source ends with this call.
        g_source_unref(entry->second->retry);
        entry->second->retry = nullptr;
        tryOpen(*entry->second);
    }

    // Whether the first calendar (or view) the factory handed out speaks the interface the store
    // knows, asked once: `known` keeps the answer. A factory whose calendars do not is logged once.
    bool isKnown(std::optional<bool>& known, std::optional<bool> answer, const char* what, std::string& failure) {
        if (!known && answer) {
            known = answer;
            if (!*known) {
                log("calendar server: " + m_names->calendars + " hands out " + what +
                    " whose interface this app does not know; they are not read");
            }
        }
        if (known && !*known) {
            failure = m_names->calendars + " hands out " + what + " whose interface this app does not know";
            return false;
        }
        return true;
    }

    static void cancelRetry(Link& link) {
        if (link.retry != nullptr) {
            g_source_destroy(link.retry);
            g_source_unref(link.retry);
            link.retry = nullptr;
        }
    }

    // Asks the server's calendar factory for the calendar, and watches the process that holds it.
    bool openCalendar(Link& link, std::string& failure) {
        const auto opened = call(m_names->calendars, factoryPath, factoryInterface, "OpenCalendar",
                                 g_variant_new("(s)", link.uid.c_str()), "(ss)", failure);
        if (!opened) {
            return false;
        }
        const char* path = nullptr;
        const char* name = nullptr;
        g_variant_get(opened.get(), "(&s&s)", &path, &name);
        const auto owner = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                                g_variant_new("(s)", name), "(s)", failure);
        if (!owner) {
            return false;
        }
        const char* unique = nullptr;
        g_variant_get(owner.get(), "(&s)", &unique);
        if (!isKnown(m_calendarIsKnown, edsCalendarIsKnown(m_bus.get(), m_cancellable.get(), unique, path), "calendars",
                     failure)) {
            tell(unique, path, calendarInterface, "Close");
            return false;
        }
        if (!call(unique, path, calendarInterface, "Open", nullptr, "(as)", failure)) {
            tell(unique, path, calendarInterface, "Close");
            return false;
        }
        link.path = path;
        link.owner = unique;
        link.ownerWatch = g_bus_watch_name_on_connection(
            m_bus.get(), unique, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
            +[](GDBusConnection*, const gchar*, gpointer data) {
                const auto& token = *static_cast<LinkToken*>(data);
                token.worker->backendStopped(token);
            },
            new LinkToken{this, link.uid, link.serial}, deleteToken);
        return true;
    }

    void close(Link& link) {
        cancelRetry(link);
        closeView(link);
        if (link.ownerWatch != 0) {
            g_bus_unwatch_name(link.ownerWatch);
            link.ownerWatch = 0;
        }
        if (link.isOpen()) {
            tell(link.owner, link.path, calendarInterface, "Close");
            link.owner.clear();
        }
    }

    // A calendar whose backend went away: dropped now, opened again by the next sync.
    void backendStopped(const LinkToken& token) {
        const auto entry = m_links.find(token.uid);
        if (m_stopping || entry == m_links.end() || entry->second->serial != token.serial) {
            return;
        }
        log("calendar server: the backend of a calendar stopped");
        entry->second->owner.clear();
        close(*entry->second);
        m_links.erase(entry);
        {
            std::lock_guard lock(m_mutex);
            m_calendars.erase(token.uid);
        }
        syncCalendars();
    }

    void openViews() {
        for (auto& [uid, link] : m_links) {
            openView(*link);
        }
    }

    void closeView(Link& link) {
        for (const guint subscription : link.viewSignals) {
            g_dbus_connection_signal_unsubscribe(m_bus.get(), subscription);
        }
        link.viewSignals.clear();
        if (!link.viewPath.empty()) {
            if (link.isOpen()) {
                tell(link.owner, link.viewPath, viewInterface, "Dispose");
            }
            link.viewPath.clear();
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
        closeView(link);
        if (!range || !link.isOpen()) {
            return;
        }
        const std::string query = "(occur-in-time-range? (make-time \"" + serverTime(range->first) +
                                  "\") (make-time \"" + serverTime(range->second) + "\"))";
        std::string failure;
        const auto view = call(link.owner, link.path, calendarInterface, "GetView", g_variant_new("(s)", query.c_str()),
                               "(o)", failure);
        link.viewGeneration = generation;
        link.viewComplete = false;
        if (!view) {
            log("calendar server: cannot watch \"" + link.title + "\": " + failure);
            failed(link, failure);
            return;
        }
        const char* path = nullptr;
        g_variant_get(view.get(), "(&o)", &path);
        link.viewPath = path;
        if (!isKnown(m_viewIsKnown, edsViewIsKnown(m_bus.get(), m_cancellable.get(), link.owner, path), "views",
                     failure)) {
            failed(link, failure);
            return;
        }
        link.viewSerial = ++m_serial;
        const auto onSignal = +[](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                                  GVariant* parameters, gpointer data) {
            const auto& token = *static_cast<LinkToken*>(data);
            token.worker->viewReported(token, signal, parameters);
        };
        for (const char* signal : {"ObjectsAdded", "ObjectsModified", "ObjectsRemoved", "Complete"}) {
            link.viewSignals.push_back(g_dbus_connection_signal_subscribe(
                m_bus.get(), link.owner.c_str(), viewInterface, signal, path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                onSignal, new LinkToken{this, link.uid, link.viewSerial}, deleteToken));
        }
        if (!call(link.owner, link.viewPath, viewInterface, "Start", nullptr, "()", failure)) {
            log("calendar server: cannot watch \"" + link.title + "\": " + failure);
            failed(link, failure);
        }
    }

    void viewReported(const LinkToken& token, const std::string& signal, GVariant* parameters) {
        const auto entry = m_links.find(token.uid);
        if (m_stopping || entry == m_links.end() || entry->second->viewSerial != token.serial) {
            return;
        }
        Link& link = *entry->second;
        if (signal == "Complete" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)"))) {
            const char* failure = nullptr;
            const char* message = nullptr;
            g_variant_get(parameters, "(&s&s)", &failure, &message);
            if (failure[0] != '\0') {
                log("calendar server: " + std::string(message));
            }
            markComplete(link);
        } else if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(as)"))) {
            const Variant list(g_variant_get_child_value(parameters, 0));
            if (signal == "ObjectsRemoved") {
                removeComponents(link, stringsOf(list.get()));
            } else {
                takeComponents(link, stringsOf(list.get()));
            }
        }
    }

    void markComplete(Link& link) {
        link.viewComplete = true;
        {
            std::lock_guard lock(m_mutex);
            m_calendars[link.uid].completeGeneration = link.viewGeneration;
        }
        m_changed.notify_all();
        scheduleNotice();
    }

    // The whole series of `uid` as the server holds it; empty when it is gone.
    std::vector<std::string> seriesOf(Link& link, const std::string& uid) {
        std::string failure;
        const auto reply = call(link.owner, link.path, calendarInterface, "GetObject",
                                g_variant_new("(ss)", uid.c_str(), ""), "(s)", failure);
        if (!reply) {
            return {};
        }
        const char* text = nullptr;
        g_variant_get(reply.get(), "(&s)", &text);
        return IcalModule::eventsOf(text);
    }

    // The VTIMEZONE of `tzid` as the calendar defines it; empty when it has none.
    std::string zoneOf(Link& link, const std::string& tzid) {
        std::string failure;
        const auto reply = call(link.owner, link.path, calendarInterface, "GetTimezone",
                                g_variant_new("(s)", tzid.c_str()), "(s)", failure);
        if (!reply) {
            return {};
        }
        const char* text = nullptr;
        g_variant_get(reply.get(), "(&s)", &text);
        return text;
    }

    void takeComponents(Link& link, std::vector<std::string> texts) {
        std::map<std::string, std::vector<std::string>> series;
        std::set<std::string> zoneIds;
        for (auto& text : texts) {
            auto facts = IcalModule::factsOf(text);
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

    // Each of `ids` is a UID, or a UID and a RECURRENCE-ID on a line of their own.
    void removeComponents(Link& link, const std::vector<std::string>& ids) {
        std::map<std::string, std::vector<std::string>> remaining;
        for (const auto& id : ids) {
            const auto lineEnd = id.find('\n');
            const std::string uid = id.substr(0, lineEnd);
            const bool isOccurrence = lineEnd != std::string::npos && lineEnd + 1 < id.size();
            if (uid.empty()) {
                continue;
            }
            // A moved occurrence removed leaves the rest of its series.
            remaining[uid] = isOccurrence ? seriesOf(link, uid) : std::vector<std::string>{};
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
    GRef<GDBusConnection> m_bus;
    std::vector<guint> m_registrySignals;
    guint m_registryWatch = 0;
    std::string m_registryOwner;
    bool m_sourcesListed = false;
    std::optional<EdsServiceNames> m_names;
    std::set<std::string> m_loggedUnknown;
    guint m_factoryWatch = 0;
    std::optional<bool> m_calendarIsKnown;
    std::optional<bool> m_viewIsKnown;
    // Whether the server may be started; until then the two below watch for a reason to.
    bool m_mayStart = false;
    guint m_registryStarts = 0;
    GRef<GFileMonitor> m_sourcesMonitor;
    EdsSourceList m_sources;
    std::map<std::string, std::unique_ptr<Link>> m_links;
    std::uint64_t m_serial = 0;
    GSource* m_noticeSource = nullptr;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    // The registry's state, and why it is not read. Guarded by m_mutex.
    CalendarServerState m_state = CalendarServerState::connecting;
    std::string m_problem;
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
    return worker().isListed() ? CalendarAccess::fullAccess : CalendarAccess::notDetermined;
}

CalendarAccess EdsCalendarStore::requestFullAccess() {
    worker().reconnect();
    return authorizationStatus();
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

std::string EdsCalendarStore::serverProblem() const {
    return worker().problem();
}

Subscription EdsCalendarStore::observeChanges(std::function<void()> observer) {
    return worker().changes().subscribe(std::move(observer));
}

void EdsCalendarStore::activate() {
    worker().activate();
}

CalendarServerState EdsCalendarStore::waitUntilAnswered(std::chrono::milliseconds limit) const {
    return worker().waitUntilAnswered(limit);
}

} // namespace platform
