#pragma once

#include "Platform/Core/Bus/GioBus.hpp"

namespace platform::gio {

// GSettings of `schema` at `path` (nullptr for the schema's own), safe to make on any thread
// while other threads use GIO's files.
Ref<GSettings> newSettings(GSettingsSchema* schema, const char* path = nullptr);

} // namespace platform::gio
