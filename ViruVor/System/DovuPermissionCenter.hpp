#pragma once

#include "ViruVor/System/DovuCodeSignatureStatus.hpp"
#include "ViruVor/System/DovuProtectedFolderCategory.hpp"
#include "ViruVor/System/DovuSystemPermissionKind.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// A settings pane of the Linux desktop and how to open it.
struct DovuSettingsPane {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    bool operator==(const DovuSettingsPane&) const = default;
};

// Probes of the privacy permissions, the app's code signature, the settings pane of each
// permission, and the folder rules that keep a tree walk from touching consent-guarded folders.
// Every call is stateless and may run on any thread.
struct DovuPermissionCenter {
    // An X11 session lets every program of the user read input and the screen: both answer
    // true, and no dialog is ever shown.
    static bool isAccessibilityGranted(bool prompt);
    static bool isScreenRecordingGranted();

    // Tries to open the files and folders that only a fully trusted app may open. Linux guards
    // them only by file permissions: an entry that is missing guards nothing, so the answer is
    // false only when one exists and cannot be opened.
    static bool isFullDiskAccessGranted(const std::string& homeDirectory, bool includeSystemTCCProbe);

    // Linux programs carry no code signature: an existing file is unsigned, anything else
    // unknown.
    static DovuCodeSignatureStatus codeSignatureStatus(const std::filesystem::path& code);
    static DovuCodeSignatureStatus classifyCodeRequirement(const std::string& requirement);

    // The desktop's own settings pane for the kind (GNOME Settings' panels), when the desktop has
    // one installed: the panel's entry under a data folder's "applications" and its program in
    // one of `programDirectories`.
    static std::optional<DovuSettingsPane> settingsPane(DovuSystemPermissionKind kind,
                                                        const std::vector<std::filesystem::path>& dataDirectories,
                                                        const std::vector<std::filesystem::path>& programDirectories);
    // Starts the kind's settings pane from the session's data folders and PATH; false when
    // nothing can be opened for it (no such pane on this desktop).
    static bool openSystemSettings(DovuSystemPermissionKind kind);

    // The kind of protected folder `path` is or lies in; nullopt for an unprotected path.
    static std::optional<DovuProtectedFolderCategory> classifyProtectedFolder(const std::string& path,
                                                                              const std::string& homeDirectory);
    // For a walker about to enter the subdirectory `path` below the folder the user chose: true
    // means leave it out. The chosen folder and every folder above it are always walked.
    static bool shouldSkipSubdirectoryToAvoidTCCPrompts(const std::string& path, const std::string& explicitRootPath,
                                                        bool hasFullDiskAccess, const std::string& homeDirectory);

    // A leading "~" or "~/" expanded to the user's home, made absolute against the current
    // folder, "." and ".." removed, and no trailing "/" except for "/" itself.
    static std::string normalizedPath(const std::string& path);
};

} // namespace dovu
