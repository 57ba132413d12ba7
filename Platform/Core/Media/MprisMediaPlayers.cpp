#include "Platform/Core/Media/MprisMediaPlayers.hpp"

#include "Platform/Core/Bus/GioBus.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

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

// A connection of the players' own; GIO's connections may be used from any thread at once.
class MprisMediaPlayers::Connection {
public:
    explicit Connection(gio::Ref<GDBusConnection> bus) : m_bus(std::move(bus)) {}

    gio::Variant call(const std::string& destination, const char* path, const char* interface, const char* method,
                      GVariant* parameters, const GVariantType* replyType, std::chrono::milliseconds timeout) const {
        return gio::call(m_bus.get(), destination, path, interface, method, parameters, replyType,
                         static_cast<int>(timeout.count()));
    }

private:
    gio::Ref<GDBusConnection> m_bus;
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
    return std::unique_ptr<MprisMediaPlayers>(
        new MprisMediaPlayers(std::make_unique<Connection>(std::move(bus)), timeout));
}

MprisMediaPlayers::MprisMediaPlayers(std::unique_ptr<Connection> connection, std::chrono::milliseconds timeout)
    : m_connection(std::move(connection)), m_timeout(timeout) {}

MprisMediaPlayers::~MprisMediaPlayers() = default;

bool MprisMediaPlayers::isPlayerName(const std::string& name) {
    return name.size() > busNamePrefix.size() && name.starts_with(busNamePrefix);
}

std::vector<std::string> MprisMediaPlayers::playerNames() {
    const gio::Variant reply =
        m_connection->call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                           nullptr, G_VARIANT_TYPE("(as)"), m_timeout);
    if (!reply) {
        return {};
    }
    std::vector<std::string> names;
    GVariantIter* all = nullptr;
    g_variant_get(reply.get(), "(as)", &all);
    const gchar* name = nullptr;
    while (g_variant_iter_next(all, "&s", &name)) {
        if (isPlayerName(name)) {
            names.emplace_back(name);
        }
    }
    g_variant_iter_free(all);
    return names;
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
    if (const gio::Variant identity =
            m_connection->call(player, objectPath, propertiesInterface, "Get",
                               g_variant_new("(ss)", rootInterface, "Identity"), G_VARIANT_TYPE("(v)"), m_timeout)) {
        const gio::Variant boxed(g_variant_get_child_value(identity.get(), 0));
        const gio::Variant value(g_variant_get_variant(boxed.get()));
        if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) {
            state.identity = g_variant_get_string(value.get(), nullptr);
        }
    }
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
