#pragma once

#include "Platform/Core/Result.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The program as the desktop's handler of one URL scheme: a desktop entry in an applications
// folder naming x-scheme-handler/<scheme>, and that entry as the type's default in a
// mimeapps.list, so the desktop's opener starts the program with the URL as its argument.
class UrlSchemeHandler {
public:
    struct Entry {
        std::string identifier; // the desktop file's name without ".desktop"
        std::string name;
        std::filesystem::path executable;
        std::string scheme;
    };

    UrlSchemeHandler(Entry entry, std::filesystem::path applicationsDirectory, std::filesystem::path mimeAppsList);
    // The user's folders: $XDG_DATA_HOME/applications and $XDG_CONFIG_HOME/mimeapps.list.
    static UrlSchemeHandler forUser(Entry entry);

    std::filesystem::path desktopFile() const;
    std::string mimeType() const { return "x-scheme-handler/" + m_entry.scheme; }
    Result<std::string> desktopEntry() const;

    // Writes the entry and the default where they differ (atomically, other defaults kept);
    // answers whether anything was written.
    Result<bool> install() const;
    // The program that the entry in the applications folder starts, as written by install() or
    // by an install of the program; none without an entry or with an Exec key not read back.
    std::optional<std::filesystem::path> registeredProgram() const;

private:
    Entry m_entry;
    std::filesystem::path m_applicationsDirectory;
    std::filesystem::path m_mimeAppsList;
};

// `mimeApps` with `mimeType` defaulting to `desktopFileName` in its [Default Applications]
// section; every other line stays as it was.
std::string withDefaultApplication(const std::string& mimeApps, const std::string& mimeType,
                                   const std::string& desktopFileName);

} // namespace platform
