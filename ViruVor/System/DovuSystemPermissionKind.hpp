#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// The privacy permissions the suite's apps may need; the raw value is the case name.
enum class DovuSystemPermissionKind {
    accessibility,
    screenRecording,
    systemAudio,
    fullDiskAccess,
    filesAndFolders,
    automation,
    camera,
    microphone,
    localNetwork,
};

inline constexpr std::array<DovuSystemPermissionKind, 9> allSystemPermissionKinds = {
    DovuSystemPermissionKind::accessibility,   DovuSystemPermissionKind::screenRecording,
    DovuSystemPermissionKind::systemAudio,     DovuSystemPermissionKind::fullDiskAccess,
    DovuSystemPermissionKind::filesAndFolders, DovuSystemPermissionKind::automation,
    DovuSystemPermissionKind::camera,          DovuSystemPermissionKind::microphone,
    DovuSystemPermissionKind::localNetwork,
};

std::string_view rawValue(DovuSystemPermissionKind kind);
// Exact, case-sensitive match of a raw value.
std::optional<DovuSystemPermissionKind> systemPermissionKindFromRawValue(std::string_view raw);
// The kind's address in the settings of the system the suite was made for; shown and stored
// as it is, opened on Linux through DovuPermissionCenter::openSystemSettings.
std::string settingsURL(DovuSystemPermissionKind kind);

} // namespace dovu
