#pragma once

#include "DovuNotchApp/ViewModel/NotchViewModelServices.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"

namespace notch {

// Program icons on Linux, where bundles carry no icon the desktop can draw: the suite's own
// programs show their emblem, found by the bundle's name; other programs have none, so the
// views show their placeholder. Paths of running programs come from the workspace. Needs a
// running QGuiApplication; UI thread only.
class NotchEmblemApplicationIcons final : public NotchApplicationIcons {
public:
    static constexpr double renderScale = 2;

    // The workspace must outlive this object.
    explicit NotchEmblemApplicationIcons(const platform::Workspace& workspace) : m_workspace(workspace) {}

    std::optional<platform::ui::Bitmap> iconForFile(const std::filesystem::path& path, platform::Size size) override;
    std::optional<std::filesystem::path> applicationPath(const std::string& bundleIdentifier) override;

private:
    const platform::Workspace& m_workspace;
};

} // namespace notch
