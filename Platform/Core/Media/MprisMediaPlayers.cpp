#include "Platform/Core/Media/MprisMediaPlayers.hpp"

#include "Platform/Core/Bus/GioBus.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace platform {

namespace {

constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* busName = "org.freedesktop.DBus";
constexpr const char* busPath = "/org/freedesktop/DBus";
constexpr const char* busInterface = "org.freedesktop.DBus";
// The players' comings and goings (the namespace holds the bare prefix too, which is no player).
constexpr const char* ownerChangesRule = "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                                         "member='NameOwnerChanged',path='/org/freedesktop/DBus',"
                                         "arg0namespace='org.mpris.MediaPlayer2'";

double cleanedSeconds(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Players disagree on the integer type of times (the standard says microseconds as int64).
std::optional<double> number(GVariant* value) {
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT64)) {
        return static_cast<double>(g_variant_get_int64(value));
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT64)) {
        return static_cast<double>(g_variant_get_uint64(value));
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32)) {
        return g_variant_get_int32(value);
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
        return g_variant_get_uint32(value);
    }
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE)) {
        return g_variant_get_double(value);
    }
    return std::nullopt;
}

// The value under `key` of a property dictionary (a{sv}), of any type when `type` is null.
gio::Variant lookup(GVariant* properties, const char* key, const GVariantType* type = nullptr) {
    return gio::Variant(g_variant_lookup_value(properties, key, type));
}

std::string text(GVariant* properties, const char* key) {
    const gio::Variant value = lookup(properties, key, G_VARIANT_TYPE_STRING);
    return value ? g_variant_get_string(value.get(), nullptr) : std::string();
}

// xesam:artist is a list of names; a few players send a single string.
std::string artists(GVariant* metadata) {
    const gio::Variant found = lookup(metadata, "xesam:artist");
    if (!found) {
        return {};
    }
    if (g_variant_is_of_type(found.get(), G_VARIANT_TYPE_STRING)) {
        return g_variant_get_string(found.get(), nullptr);
    }
    if (!g_variant_is_of_type(found.get(), G_VARIANT_TYPE_STRING_ARRAY)) {
        return {};
    }
    std::string joined;
    GVariantIter names;
    g_variant_iter_init(&names, found.get());
    const gchar* name = nullptr;
    while (g_variant_iter_next(&names, "&s", &name)) {
        joined += (joined.empty() ? "" : ", ") + std::string(name);
    }
    return joined;
}

double microsecondsAsSeconds(GVariant* properties, const char* key) {
    const gio::Variant found = lookup(properties, key);
    if (!found) {
        return 0;
    }
    const auto value = number(found.get());
    return value ? cleanedSeconds(*value / 1e6) : 0;
}

PlaybackStatus playbackStatus(const std::string& status) {
    if (status == "Playing") {
        return PlaybackStatus::playing;
    }
    if (status == "Paused") {
        return PlaybackStatus::paused;
    }
    return PlaybackStatus::stopped;
}

const char* methodName(MediaPlayerCommand command) {
    switch (command) {
    case MediaPlayerCommand::playPause:
        return "PlayPause";
    case MediaPlayerCommand::nextTrack:
        return "Next";
    case MediaPlayerCommand::previousTrack:
        return "Previous";
    }
    return "PlayPause";
}

} // namespace

// The players' names as the bus announces them, and the identity each present player gave.
// The bus's signals and replies arrive in order on GIO's connection thread, where the filter
// takes them in: a name change the bus sent before its answer to the listing is already in it,
// and one sent after is applied to it.
struct MprisMediaPlayers::Roster {
    std::mutex mutex;
    std::condition_variable listingSettled;
    // Guarded by mutex.
    std::vector<std::string> names;
    bool listed = false;
    std::optional<guint32> listingSerial;
    std::map<std::string, std::string> identities;
    // Counts the players that came, went or changed hands, so an identity asked for across one
    // is not kept.
    std::uint64_t ownerChanges = 0;

    void takeIn(GDBusMessage* message) {
        if (g_strcmp0(g_dbus_message_get_sender(message), busName) != 0) {
            return;
        }
        switch (g_dbus_message_get_message_type(message)) {
        case G_DBUS_MESSAGE_TYPE_SIGNAL:
            takeInOwnerChange(message);
            break;
        case G_DBUS_MESSAGE_TYPE_METHOD_RETURN:
        case G_DBUS_MESSAGE_TYPE_ERROR:
            takeInListing(message);
            break;
        default:
            break;
        }
    }

    void takeInOwnerChange(GDBusMessage* message) {
        GVariant* body = g_dbus_message_get_body(message);
        if (g_strcmp0(g_dbus_message_get_member(message), "NameOwnerChanged") != 0 ||
            g_strcmp0(g_dbus_message_get_interface(message), busInterface) != 0 || body == nullptr ||
            !g_variant_is_of_type(body, G_VARIANT_TYPE("(sss)"))) {
            return;
        }
        const gchar* name = nullptr;
        const gchar* newOwner = nullptr;
        g_variant_get(body, "(&s&s&s)", &name, nullptr, &newOwner);
        if (!isPlayerName(name)) {
            return;
        }
        std::lock_guard lock(mutex);
        ++ownerChanges;
        identities.erase(name);
        if (!listed) {
            return;
        }
        const auto found = std::find(names.begin(), names.end(), name);
        if (*newOwner == '\0' && found != names.end()) {
            names.erase(found);
        } else if (*newOwner != '\0' && found == names.end()) {
            names.emplace_back(name);
        }
    }

    void takeInListing(GDBusMessage* message) {
        std::lock_guard lock(mutex);
        if (!listingSerial || g_dbus_message_get_reply_serial(message) != *listingSerial) {
            return;
        }
        listingSerial.reset();
        GVariant* body = g_dbus_message_get_body(message);
        if (g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_RETURN && body != nullptr &&
            g_variant_is_of_type(body, G_VARIANT_TYPE("(as)"))) {
            GVariantIter* all = nullptr;
            g_variant_get(body, "(as)", &all);
            const gchar* name = nullptr;
            while (g_variant_iter_next(all, "&s", &name)) {
                if (isPlayerName(name)) {
                    names.emplace_back(name);
                }
            }
            g_variant_iter_free(all);
            listed = true;
        }
        listingSettled.notify_all();
    }
};

// A connection of the players' own; GIO's connections may be used from any thread at once.
class MprisMediaPlayers::Connection {
public:
    explicit Connection(gio::Ref<GDBusConnection> bus) : m_bus(std::move(bus)), m_roster(std::make_shared<Roster>()) {
        // The roster lives as long as the bus connection, which GIO holds while it runs a filter.
        g_object_set_data_full(G_OBJECT(m_bus.get()), "dovu-mpris-roster", new std::shared_ptr<Roster>(m_roster),
                               [](gpointer roster) { delete static_cast<std::shared_ptr<Roster>*>(roster); });
        m_filter = g_dbus_connection_add_filter(m_bus.get(), takeIn, m_roster.get(), nullptr);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { g_dbus_connection_remove_filter(m_bus.get(), m_filter); }

    // Asks the bus for the players' name changes, then (without waiting) for the names there now.
    bool follow(std::chrono::milliseconds timeout, std::string& failure) {
        if (!call(busName, busPath, busInterface, "AddMatch", g_variant_new("(s)", ownerChangesRule), nullptr, timeout,
                  &failure)) {
            return false;
        }
        std::lock_guard lock(m_roster->mutex);
        requestListing();
        return true;
    }

    // The names as listed and announced since; waits for the listing while it has not come.
    std::vector<std::string> playerNames(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_roster->mutex);
        if (g_dbus_connection_is_closed(m_bus.get())) {
            return {};
        }
        if (!m_roster->listed) {
            if (!m_roster->listingSerial) {
                requestListing();
            }
            const bool settled = m_roster->listingSettled.wait_for(
                lock, timeout, [this] { return m_roster->listed || !m_roster->listingSerial; });
            if (!m_roster->listed) {
                // A late answer is dropped; the next call asks again.
                if (!settled) {
                    m_roster->listingSerial.reset();
                }
                return {};
            }
        }
        return m_roster->names;
    }

    // The player's own name for itself, asked once while it stays on the bus; empty when it
    // does not tell.
    std::string identity(const std::string& player, std::chrono::milliseconds timeout) {
        std::uint64_t ownerChangesBefore = 0;
        {
            std::lock_guard lock(m_roster->mutex);
            if (const auto found = m_roster->identities.find(player); found != m_roster->identities.end()) {
                return found->second;
            }
            ownerChangesBefore = m_roster->ownerChanges;
        }
        const gio::Variant reply =
            call(player, objectPath, propertiesInterface, "Get", g_variant_new("(ss)", rootInterface, "Identity"),
                 G_VARIANT_TYPE("(v)"), timeout);
        if (!reply) {
            return {};
        }
        const gio::Variant boxed(g_variant_get_child_value(reply.get(), 0));
        const gio::Variant value(g_variant_get_variant(boxed.get()));
        if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) {
            return {};
        }
        std::string identity = g_variant_get_string(value.get(), nullptr);
        std::lock_guard lock(m_roster->mutex);
        if (m_roster->ownerChanges == ownerChangesBefore) {
            m_roster->identities[player] = identity;
        }
        return identity;
    }

    gio::Variant call(const std::string& destination, const char* path, const char* interface, const char* method,
                      GVariant* parameters, const GVariantType* replyType, std::chrono::milliseconds timeout,
                      std::string* failure = nullptr) const {
        return gio::call(m_bus.get(), destination, path, interface, method, parameters, replyType,
                         static_cast<int>(timeout.count()), failure);
    }

private:
    static GDBusMessage* takeIn(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer roster) {
        if (incoming) {
            static_cast<Roster*>(roster)->takeIn(message);
        }
        return message;
    }

    // Sent without a reply handler: the filter takes the answer in order with the signals. With
    // the roster's mutex held, so the filter knows the serial before the answer can come.
    void requestListing() {
        const gio::Ref<GDBusMessage> request(
            g_dbus_message_new_method_call(busName, busPath, busInterface, "ListNames"));
        guint32 serial = 0;
        if (g_dbus_connection_send_message(m_bus.get(), request.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, &serial,
                                           nullptr)) {
            m_roster->listingSerial = serial;
        }
    }

    gio::Ref<GDBusConnection> m_bus;
    std::shared_ptr<Roster> m_roster;
    guint m_filter = 0;
};

Result<std::unique_ptr<MprisMediaPlayers>> MprisMediaPlayers::connect(std::chrono::milliseconds timeout) {
    return connect(gio::sessionBusAddress(), timeout);
}

Result<std::unique_ptr<MprisMediaPlayers>> MprisMediaPlayers::connect(const std::string& address,
                                                                      std::chrono::milliseconds timeout) {
    std::string failure;
    auto bus = gio::connectToBus(address, failure);
    if (!bus) {
        return makeError("unavailable", "session bus: " + failure);
    }
    auto connection = std::make_unique<Connection>(std::move(bus));
    if (!connection->follow(timeout, failure)) {
        return makeError("unavailable", "session bus: cannot follow the players: " + failure);
    }
    return std::unique_ptr<MprisMediaPlayers>(new MprisMediaPlayers(std::move(connection), timeout));
}

MprisMediaPlayers::MprisMediaPlayers(std::unique_ptr<Connection> connection, std::chrono::milliseconds timeout)
    : m_connection(std::move(connection)), m_timeout(timeout) {}

MprisMediaPlayers::~MprisMediaPlayers() = default;

bool MprisMediaPlayers::isPlayerName(const std::string& name) {
    return name.size() > busNamePrefix.size() && name.starts_with(busNamePrefix);
}

std::vector<std::string> MprisMediaPlayers::playerNames() {
    return m_connection->playerNames(m_timeout);
}

std::optional<MediaPlayerState> MprisMediaPlayers::state(const std::string& player) {
    if (!isPlayerName(player)) {
        return std::nullopt;
    }
    const gio::Variant reply =
        m_connection->call(player, objectPath, propertiesInterface, "GetAll", g_variant_new("(s)", playerInterface),
                           G_VARIANT_TYPE("(a{sv})"), m_timeout);
    if (!reply) {
        return std::nullopt;
    }
    const gio::Variant properties(g_variant_get_child_value(reply.get(), 0));

    MediaPlayerState state;
    state.status = playbackStatus(text(properties.get(), "PlaybackStatus"));
    if (const gio::Variant metadata = lookup(properties.get(), "Metadata", G_VARIANT_TYPE_VARDICT)) {
        state.title = text(metadata.get(), "xesam:title");
        state.artist = artists(metadata.get());
        state.album = text(metadata.get(), "xesam:album");
        state.durationSeconds = microsecondsAsSeconds(metadata.get(), "mpris:length");
    }
    state.positionSeconds = microsecondsAsSeconds(properties.get(), "Position");
    if (const gio::Variant volume = lookup(properties.get(), "Volume")) {
        if (const auto level = number(volume.get())) {
            state.volume = std::isnan(*level) ? 0.0 : std::clamp(*level, 0.0, 1.0);
        }
    }

    // Identity is optional to players; the bus name stands in.
    state.identity = m_connection->identity(player, m_timeout);
    if (state.identity.empty()) {
        state.identity = player.substr(busNamePrefix.size());
    }
    return state;
}

bool MprisMediaPlayers::send(const std::string& player, MediaPlayerCommand command) {
    if (!isPlayerName(player)) {
        return false;
    }
    return m_connection->call(player, objectPath, playerInterface, methodName(command), nullptr, nullptr, m_timeout) !=
           nullptr;
}

bool MprisMediaPlayers::setVolume(const std::string& player, double volume) {
    if (!isPlayerName(player)) {
        return false;
    }
    const double level = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    return m_connection->call(player, objectPath, propertiesInterface, "Set",
                              g_variant_new("(ssv)", playerInterface, "Volume", g_variant_new_double(level)), nullptr,
                              m_timeout) != nullptr;
}

} // namespace platform
