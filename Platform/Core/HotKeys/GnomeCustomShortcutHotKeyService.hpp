#pragma once

#include "Platform/Core/HotKeys/GlobalHotKeyService.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct _GSettingsSchemaSource;

namespace platform {

// Hot keys as GNOME custom shortcuts (org.gnome.settings-daemon.plugins.media-keys
// custom-keybindings): each registration is an entry of ours that runs `command`, added to the
// list at registration and taken out again at unregistration; the user's other entries are
// never touched. The desktop runs the command on a press, so the installed handlers are never
// called: the command reaches the app its own way. Main thread only.
class GnomeCustomShortcutHotKeyService final : public GlobalHotKeyService {
public:
    struct Options {
        // The entry's name in the desktop's keyboard settings.
        std::string name;
        // What a press runs, as the desktop parses a command line.
        std::string command;
        // Where GSettings looks for schemas; the system's schemas when empty.
        std::optional<std::filesystem::path> schemaDirectory;
    };

    // The path of the entry a registration's identity gets.
    static std::string entryPath(HotKeyIdentity identity);

    // An error when the desktop's schemas for custom shortcuts are not installed.
    static Result<std::unique_ptr<GnomeCustomShortcutHotKeyService>> open(Options options);
    ~GnomeCustomShortcutHotKeyService() override;

    Result<HandlerReference> installHandler(Handler handler) override;
    void removeHandler(HandlerReference handler) override;
    Result<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                           HotKeyIdentity identity) override;
    void unregisterHotKey(HotKeyReference hotKey) override;

private:
    GnomeCustomShortcutHotKeyService(Options options, _GSettingsSchemaSource* schemas);

    Options m_options;
    _GSettingsSchemaSource* m_schemas;
    std::map<HotKeyReference, std::string> m_entries;
    HotKeyReference m_nextEntry = 1;
    HandlerReference m_nextHandler = 1;
};

} // namespace platform
