#include "ViruVor/System/DovuSystemPermissionKind.hpp"

namespace dovu {
namespace {

struct KindEntry {
    DovuSystemPermissionKind kind;
    std::string_view raw;
    std::string_view anchor;
};

constexpr KindEntry entries[] = {
    {DovuSystemPermissionKind::accessibility, "accessibility", "Privacy_Accessibility"},
    {DovuSystemPermissionKind::screenRecording, "screenRecording", "Privacy_ScreenCapture"},
    {DovuSystemPermissionKind::systemAudio, "systemAudio", "Privacy_AudioCapture"},
    {DovuSystemPermissionKind::fullDiskAccess, "fullDiskAccess", "Privacy_AllFiles"},
    {DovuSystemPermissionKind::filesAndFolders, "filesAndFolders", "Privacy_FilesAndFolders"},
    {DovuSystemPermissionKind::automation, "automation", "Privacy_Automation"},
    {DovuSystemPermissionKind::camera, "camera", "Privacy_Camera"},
    {DovuSystemPermissionKind::microphone, "microphone", "Privacy_Microphone"},
    {DovuSystemPermissionKind::localNetwork, "localNetwork", "Privacy_LocalNetwork"},
};

const KindEntry& entryOf(DovuSystemPermissionKind kind) {
    return entries[static_cast<size_t>(kind)];
}

} // namespace

std::string_view rawValue(DovuSystemPermissionKind kind) {
    return entryOf(kind).raw;
}

std::optional<DovuSystemPermissionKind> systemPermissionKindFromRawValue(std::string_view raw) {
    for (const auto& entry : entries) {
        if (entry.raw == raw) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

std::string settingsURL(DovuSystemPermissionKind kind) {
    return "x-apple.systempreferences:com.apple.preference.security?" + std::string(entryOf(kind).anchor);
}

} // namespace dovu
