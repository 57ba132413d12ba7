#include "Platform/Core/Desktop/GioSettings.hpp"

namespace platform::gio {

Ref<GSettings> newSettings(GSettingsSchema* schema, const char* path) {
    // GIO makes its default settings store while holding its modules' lock, and the store makes
    // a file, which needs the default file system; a thread making that file system at the same
    // time waits for the modules' lock, and neither goes on. With the file system made first,
    // the store never waits for it.
    g_vfs_get_default();
    return Ref<GSettings>(g_settings_new_full(schema, nullptr, path));
}

} // namespace platform::gio
