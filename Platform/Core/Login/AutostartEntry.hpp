#pragma once

#include "Platform/Core/Result.hpp"

#include <filesystem>
#include <string>

namespace platform {

// Launch at login as an XDG autostart entry: a desktop entry file in the autostart folder,
// which the session starts when the user logs in.
class AutostartEntry {
public:
    // `file` is the entry's desktop file; `name` is shown in the session's startup settings.
    AutostartEntry(std::filesystem::path file, std::string name, std::filesystem::path executable);

    // $XDG_CONFIG_HOME/autostart (~/.config/autostart).
    static std::filesystem::path autostartDirectory();

    const std::filesystem::path& file() const { return m_file; }

    // The file exists and neither hides itself nor is switched off in the session's settings.
    bool isEnabled() const;
    // Writes the entry (atomically) or removes it; removing an absent entry succeeds.
    Result<void> setEnabled(bool enabled) const;

    // The desktop entry's text.
    Result<std::string> contents() const;

private:
    std::filesystem::path m_file;
    std::string m_name;
    std::filesystem::path m_executable;
};

} // namespace platform
