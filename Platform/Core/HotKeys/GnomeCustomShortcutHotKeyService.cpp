#include "Platform/Core/HotKeys/GnomeCustomShortcutHotKeyService.hpp"

#include "Platform/Core/Bus/GioBus.hpp"
#include "Platform/Core/Desktop/GioSettings.hpp"
#include "Platform/Core/HotKeys/DesktopKeyNames.hpp"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr const char* listSchema = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* listKey = "custom-keybindings";
constexpr const char* entrySchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* entriesFolder = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

gio::Ref<GSettings> settingsFor(GSettingsSchemaSource* schemas, const char* id, const char* path) {
    GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, id, TRUE);
    if (schema == nullptr) {
        return nullptr;
    }
    gio::Ref<GSettings> settings = gio::newSettings(schema, path);
    g_settings_schema_unref(schema);
    return settings;
}

std::vector<std::string> entryList(GSettings* list) {
    gchar** paths = g_settings_get_strv(list, listKey);
    std::vector<std::string> entries;
    for (gchar** path = paths; *path != nullptr; ++path) {
        entries.emplace_back(*path);
    }
    g_strfreev(paths);
    return entries;
}

void writeEntryList(GSettings* list, const std::vector<std::string>& entries) {
    std::vector<const gchar*> paths;
    for (const auto& entry : entries) {
        paths.push_back(entry.c_str());
    }
    paths.push_back(nullptr);
    g_settings_set_strv(list, listKey, paths.data());
}

// The desktop's settings service is reached over GIO's shared session connection, which by
// default ends the process when the bus goes away; the app outlives the bus. GIO forgets a
// shared connection nobody holds, so it is held for the process's life.
void keepProcessWhenTheSharedBusCloses() {
    static GDBusConnection* const shared = [] {
        if (gio::sessionBusAddress().empty()) {
            return static_cast<GDBusConnection*>(nullptr);
        }
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (bus != nullptr) {
            g_dbus_connection_set_exit_on_close(bus, FALSE);
        }
        return bus;
    }();
    static_cast<void>(shared);
}

} // namespace

std::string GnomeCustomShortcutHotKeyService::entryPath(HotKeyIdentity identity) {
    return std::string(entriesFolder) + "dovunotch-" + std::to_string(identity.signature) + "-" +
           std::to_string(identity.id) + "/";
}

Result<std::unique_ptr<GnomeCustomShortcutHotKeyService>> GnomeCustomShortcutHotKeyService::open(Options options) {
    GSettingsSchemaSource* schemas = nullptr;
    if (options.schemaDirectory) {
        schemas =
            g_settings_schema_source_new_from_directory(options.schemaDirectory->c_str(), nullptr, FALSE, nullptr);
    } else if (GSettingsSchemaSource* system = g_settings_schema_source_get_default()) {
        schemas = g_settings_schema_source_ref(system);
    }
    const auto has = [schemas](const char* id) {
        GSettingsSchema* schema = schemas ? g_settings_schema_source_lookup(schemas, id, TRUE) : nullptr;
        if (schema != nullptr) {
            g_settings_schema_unref(schema);
        }
        return schema != nullptr;
    };
    if (!has(listSchema) || !has(entrySchema)) {
        if (schemas != nullptr) {
            g_settings_schema_source_unref(schemas);
        }
        return makeError("serviceUnavailable", "hot keys: GNOME's custom shortcuts are not installed");
    }
    keepProcessWhenTheSharedBusCloses();
    return std::unique_ptr<GnomeCustomShortcutHotKeyService>(
        new GnomeCustomShortcutHotKeyService(std::move(options), schemas));
}

GnomeCustomShortcutHotKeyService::GnomeCustomShortcutHotKeyService(Options options, GSettingsSchemaSource* schemas)
    : m_options(std::move(options)), m_schemas(schemas) {}

GnomeCustomShortcutHotKeyService::~GnomeCustomShortcutHotKeyService() {
    g_settings_schema_source_unref(m_schemas);
}

Result<GlobalHotKeyService::HandlerReference> GnomeCustomShortcutHotKeyService::installHandler(Handler) {
    return m_nextHandler++;
}

void GnomeCustomShortcutHotKeyService::removeHandler(HandlerReference) {}

Result<GlobalHotKeyService::HotKeyReference> GnomeCustomShortcutHotKeyService::registerHotKey(std::uint32_t keyCode,
                                                                                              std::uint32_t modifiers,
                                                                                              HotKeyIdentity identity) {
    const auto key = desktopKeyFor(keyCode);
    if (!key) {
        return makeError("unsupportedKey", "hot keys: no desktop key for key " + std::to_string(keyCode));
    }
    const auto path = entryPath(identity);
    if (std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) { return entry.second == path; })) {
        return makeError("hotKeyExists", "hot keys: " + gnomeAccelerator(*key, modifiers) + " is registered already");
    }
    const auto entry = settingsFor(m_schemas, entrySchema, path.c_str());
    const auto list = settingsFor(m_schemas, listSchema, nullptr);
    // The entry first, so the desktop never sees a listed entry without its command. An entry
    // left from an earlier run is taken over and brought in step with the keys of now.
    g_settings_set_string(entry.get(), "name", m_options.name.c_str());
    g_settings_set_string(entry.get(), "command", m_options.command.c_str());
    g_settings_set_string(entry.get(), "binding", gnomeAccelerator(*key, modifiers).c_str());
    auto entries = entryList(list.get());
    if (std::find(entries.begin(), entries.end(), path) == entries.end()) {
        entries.push_back(path);
        writeEntryList(list.get(), entries);
    }
    g_settings_sync();
    const HotKeyReference reference = m_nextEntry++;
    m_entries.emplace(reference, path);
    return reference;
}

void GnomeCustomShortcutHotKeyService::unregisterHotKey(HotKeyReference hotKey) {
    const auto found = m_entries.find(hotKey);
    if (found == m_entries.end()) {
        return;
    }
    const auto path = found->second;
    m_entries.erase(found);
    const auto list = settingsFor(m_schemas, listSchema, nullptr);
    auto entries = entryList(list.get());
    if (std::erase(entries, path) > 0) {
        writeEntryList(list.get(), entries);
    }
    const auto entry = settingsFor(m_schemas, entrySchema, path.c_str());
    for (const char* field : {"name", "command", "binding"}) {
        g_settings_reset(entry.get(), field);
    }
    g_settings_sync();
}

} // namespace platform
