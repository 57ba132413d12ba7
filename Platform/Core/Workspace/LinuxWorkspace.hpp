#pragma once

#include "Platform/Core/Workspace/Workspace.hpp"

namespace platform {

// Application bundles are folders <Name>.app/Contents/{Info.plist, MacOS/<executable>}.
// Running applications are the processes of /proc whose executable lies in such a bundle.
class LinuxWorkspace final : public Workspace {
public:
    // ~/Applications, then /Applications, and the system's /proc.
    LinuxWorkspace();
    LinuxWorkspace(std::filesystem::path home, std::vector<std::filesystem::path> applicationDirectories,
                   std::filesystem::path processRoot);

    std::filesystem::path homeDirectory() const override;
    std::vector<std::filesystem::path> applicationDirectories() const override;
    std::vector<RunningApplication> runningApplications() const override;
    // Raising another program's window is the window manager's call; a sibling told by command
    // to come forward raises itself, so this only reports that the program still runs.
    bool activate(const RunningApplication& application) override;
    // Starts Contents/MacOS/<CFBundleExecutable> directly (no shell) in its own session, with
    // no standard streams of ours; its exit is reaped in the background. The new program's
    // window placement is its own, so both activations start it the same way.
    Result<void> openApplication(const std::filesystem::path& bundle, LaunchActivation activation) override;

    // The executable that openApplication starts, when the bundle has a usable one.
    static Result<std::filesystem::path> bundleExecutable(const std::filesystem::path& bundle);

private:
    std::filesystem::path m_home;
    std::vector<std::filesystem::path> m_applicationDirectories;
    std::filesystem::path m_processRoot;
};

} // namespace platform
