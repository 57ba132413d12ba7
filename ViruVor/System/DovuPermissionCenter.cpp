#include "ViruVor/System/DovuPermissionCenter.hpp"

#include "Platform/Core/Files/AppPaths.hpp"
#include "ViruVor/System/DovuProcessRunner.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace dovu {
namespace {

// Folders below the user's Library whose contents the system guards with a consent prompt.
const std::vector<std::string>& tccTrapLibrarySubpaths() {
    static const std::vector<std::string> subpaths = {
        "Accounts",
        "Application Support/AddressBook",
        "Application Support/CallHistoryDB",
        "Application Support/MobileSync",
        "Application Support/com.apple.TCC",
        "Biome",
        "Calendars",
        "CloudStorage",
        "Contacts",
        "Containers",
        "Cookies",
        "Group Containers",
        "HomeKit",
        "Mail",
        "Messages",
        "Mobile Documents",
        "PersonalizationPortrait",
        "Reminders",
        "Safari",
        "Suggestions",
    };
    return subpaths;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool liesInside(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return path != "/";
    }
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

bool isOrLiesInside(const std::string& path, const std::string& folder) {
    return path == folder || liesInside(path, folder);
}

// The panel of GNOME Settings for each kind; kinds that Linux has no pane for have none.
std::optional<std::string> gnomePanel(DovuSystemPermissionKind kind) {
    switch (kind) {
    case DovuSystemPermissionKind::accessibility:
        return "universal-access";
    case DovuSystemPermissionKind::screenRecording:
        return "sharing";
    case DovuSystemPermissionKind::systemAudio:
        return "sound";
    case DovuSystemPermissionKind::camera:
        return "camera";
    case DovuSystemPermissionKind::microphone:
        return "microphone";
    case DovuSystemPermissionKind::localNetwork:
        return "network";
    case DovuSystemPermissionKind::fullDiskAccess:
    case DovuSystemPermissionKind::filesAndFolders:
    case DovuSystemPermissionKind::automation:
        break;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> splitFolders(const char* list, const char* fallback) {
    std::vector<std::filesystem::path> folders;
    const std::string text = list && *list ? list : fallback;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(':', start), text.size());
        if (end > start && text[start] == '/') {
            folders.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return folders;
}

bool opensReadOnly(const std::string& path, int flags, bool& refused) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (descriptor >= 0) {
        ::close(descriptor);
        return true;
    }
    if (errno != ENOENT && errno != ENOTDIR) {
        refused = true;
    }
    return false;
}

} // namespace

bool DovuPermissionCenter::isAccessibilityGranted(bool) {
    return true;
}

bool DovuPermissionCenter::isScreenRecordingGranted() {
    return true;
}

bool DovuPermissionCenter::isFullDiskAccessGranted(const std::string& homeDirectory, bool includeSystemTCCProbe) {
    const std::string home = normalizedPath(homeDirectory);
    std::vector<std::string> files;
    if (includeSystemTCCProbe) {
        files.push_back("/Library/Application Support/com.apple.TCC/TCC.db");
    }
    files.push_back(home + "/Library/Safari/Bookmarks.plist");
    files.push_back(home + "/Library/Messages/chat.db");
    bool refused = false;
    for (const auto& file : files) {
        if (opensReadOnly(file, 0, refused)) {
            return true;
        }
    }
    for (const auto& folder : {home + "/Library/Mail", home + "/.Trash"}) {
        if (opensReadOnly(folder, O_DIRECTORY, refused)) {
            return true;
        }
    }
    return !refused;
}

DovuCodeSignatureStatus DovuPermissionCenter::codeSignatureStatus(const std::filesystem::path& code) {
    std::error_code error;
    return std::filesystem::exists(code, error) ? DovuCodeSignatureStatus::unsignedCode()
                                                : DovuCodeSignatureStatus::unknown();
}

DovuCodeSignatureStatus DovuPermissionCenter::classifyCodeRequirement(const std::string& requirement) {
    const auto first = requirement.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) {
        return DovuCodeSignatureStatus::unknown();
    }
    const auto last = requirement.find_last_not_of(" \t\r\n\v\f");
    std::string trimmed = requirement.substr(first, last - first + 1);
    const std::string text = lowered(trimmed);
    if (text.find("certificate root") != std::string::npos || text.find("certificate leaf") != std::string::npos ||
        text.find("anchor apple") != std::string::npos) {
        return DovuCodeSignatureStatus::stableCertificate(std::move(trimmed));
    }
    if (text.find("cdhash") != std::string::npos) {
        return DovuCodeSignatureStatus::adHocCDHash(std::move(trimmed));
    }
    return DovuCodeSignatureStatus::unknown();
}

std::optional<DovuSettingsPane>
DovuPermissionCenter::settingsPane(DovuSystemPermissionKind kind,
                                   const std::vector<std::filesystem::path>& dataDirectories,
                                   const std::vector<std::filesystem::path>& programDirectories) {
    const auto panel = gnomePanel(kind);
    if (!panel) {
        return std::nullopt;
    }
    std::error_code error;
    const bool installed = std::any_of(dataDirectories.begin(), dataDirectories.end(), [&](const auto& folder) {
        return std::filesystem::is_regular_file(folder / "applications" / ("gnome-" + *panel + "-panel.desktop"),
                                                error);
    });
    if (!installed) {
        return std::nullopt;
    }
    for (const auto& folder : programDirectories) {
        const auto program = folder / "gnome-control-center";
        if (std::filesystem::is_regular_file(program, error) && ::access(program.c_str(), X_OK) == 0) {
            return DovuSettingsPane{program, {*panel}};
        }
    }
    return std::nullopt;
}

bool DovuPermissionCenter::openSystemSettings(DovuSystemPermissionKind kind) {
    std::vector<std::filesystem::path> dataDirectories = {platform::AppPaths::applicationSupportDirectory()};
    for (auto& folder : splitFolders(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) {
        dataDirectories.push_back(std::move(folder));
    }
    const auto pane = settingsPane(kind, dataDirectories, splitFolders(std::getenv("PATH"), "/usr/bin:/bin"));
    if (!pane) {
        return false;
    }
    // The settings window stays open as long as the user wants it; its run is waited for off
    // the caller's thread.
    std::thread([pane = *pane] {
        [[maybe_unused]] const auto run = DovuProcessRunner::run(pane.program, pane.arguments);
    }).detach();
    return true;
}

std::optional<DovuProtectedFolderCategory>
DovuPermissionCenter::classifyProtectedFolder(const std::string& path, const std::string& homeDirectory) {
    const std::string p = normalizedPath(path);
    const std::string h = normalizedPath(homeDirectory);
    const std::string lower = lowered(p);
    if (endsWith(lower, ".photoslibrary") || lower.find(".photoslibrary/") != std::string::npos) {
        return DovuProtectedFolderCategory::photosLibrary;
    }
    for (const std::string suffix : {".musiclibrary", ".tvlibrary"}) {
        if (endsWith(lower, suffix) || lower.find(suffix + "/") != std::string::npos) {
            return DovuProtectedFolderCategory::mediaLibrary;
        }
    }
    if (isOrLiesInside(p, h + "/Desktop")) {
        return DovuProtectedFolderCategory::desktop;
    }
    if (isOrLiesInside(p, h + "/Documents")) {
        return DovuProtectedFolderCategory::documents;
    }
    if (isOrLiesInside(p, h + "/Downloads")) {
        return DovuProtectedFolderCategory::downloads;
    }
    if (!isOrLiesInside(p, h + "/Library")) {
        return std::nullopt;
    }
    for (const auto& trap : tccTrapLibrarySubpaths()) {
        if (isOrLiesInside(p, h + "/Library/" + trap)) {
            return DovuProtectedFolderCategory::libraryAppData;
        }
    }
    return std::nullopt;
}

bool DovuPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(const std::string& path,
                                                                   const std::string& explicitRootPath,
                                                                   bool hasFullDiskAccess,
                                                                   const std::string& homeDirectory) {
    if (hasFullDiskAccess) {
        return false;
    }
    const std::string p = normalizedPath(path);
    const std::string r = normalizedPath(explicitRootPath);
    const std::string h = normalizedPath(homeDirectory);
    if (p == r || liesInside(r, p)) {
        return false;
    }
    const std::string lower = lowered(p);
    if (endsWith(lower, ".photoslibrary") || endsWith(lower, ".musiclibrary") || endsWith(lower, ".tvlibrary")) {
        return true;
    }
    const std::string library = h + "/Library";
    if (!isOrLiesInside(r, library) && p == library) {
        return true;
    }
    if (r == h || liesInside(h, r)) {
        for (const char* folder : {"/Desktop", "/Documents", "/Downloads", "/.Trash"}) {
            if (p == h + folder) {
                return true;
            }
        }
    }
    if (!isOrLiesInside(p, library)) {
        return false;
    }
    const auto& traps = tccTrapLibrarySubpaths();
    return std::any_of(traps.begin(), traps.end(), [&](const std::string& trap) { return p == library + "/" + trap; });
}

std::string DovuPermissionCenter::normalizedPath(const std::string& path) {
    std::string expanded = path;
    if (expanded == "~" || expanded.starts_with("~/")) {
        expanded = platform::AppPaths::homeDirectory().string() + expanded.substr(1);
    }
    std::filesystem::path absolute(expanded);
    if (absolute.is_relative()) {
        std::error_code error;
        absolute = std::filesystem::current_path(error) / absolute;
    }
    std::string normal = absolute.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal.empty() ? "/" : normal;
}

} // namespace dovu
