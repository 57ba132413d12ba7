#pragma once

#include "DovuNotchCore/Models/NotchSettings.hpp"
#include "Platform/Core/Result.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace notch {

// How the settings file read.
enum class NotchSettingsFileState {
    loaded,      // the file decoded
    missing,     // no file yet: the first run
    unreadable,  // the file exists but could not be read
    undecodable, // the file is not a settings record; it is kept aside on the next save
};

struct NotchSettingsLoad {
    NotchSettings settings;
    NotchSettingsFileState fileState = NotchSettingsFileState::missing;
    std::string problem; // why the file was not used, for diagnostics
};

// Keeps the settings in settings.json. Holds no cache: every load reads the file anew and every
// save replaces it atomically, so the app and the command-line tool can share it.
class NotchSettingsStore {
public:
    // settings.json in the notch app's data folder when no file is given. Touches no file.
    explicit NotchSettingsStore(std::optional<std::filesystem::path> file = std::nullopt);

    // <data>/Ruvazevu/DovuNotch: the folder of settings.json and shelf.json.
    static std::filesystem::path dataDirectory();

    const std::filesystem::path& file() const { return m_file; }
    // settings.json.bad beside the file: where a file that did not decode is kept.
    std::filesystem::path keptAsideFile() const;

    // The default settings whenever the file cannot be used.
    NotchSettings load() const;
    NotchSettingsLoad loadWithState() const;

    // Writes all sixteen keys, pretty-printed and sorted. A file that does not decode is first
    // moved to keptAsideFile() (replacing an older one), so it is never lost by overwriting.
    platform::Result<void> save(const NotchSettings& settings) const;

private:
    std::filesystem::path m_file;
};

} // namespace notch
