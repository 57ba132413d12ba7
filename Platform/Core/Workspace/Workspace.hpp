#pragma once

#include "Platform/Core/Result.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One program of the user that runs from an application bundle.
struct RunningApplication {
    int processIdentifier = 0;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    std::filesystem::path bundlePath;
    // Tells this process from a later one given the same pid (on Linux the inode number of its
    // /proc folder); 0 when unknown.
    std::uint64_t processInstance = 0;

    bool operator==(const RunningApplication&) const = default;
};

enum class LaunchActivation { activate, background };

// Stands in for the platform's workspace: where application bundles are installed, which of
// them run, bringing one to the front and starting one.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The user's home folder, for per-user tool folders such as ~/.local/bin.
    virtual std::filesystem::path homeDirectory() const = 0;
    // Folders holding <Name>.app bundles, in search order (the user's own first).
    virtual std::vector<std::filesystem::path> applicationDirectories() const = 0;
    // A fresh snapshot on every call, in no particular order.
    virtual std::vector<RunningApplication> runningApplications() const = 0;
    // The one process as runningApplications() would list it: none when it runs no program from
    // a bundle or has ended. Far cheaper than the whole list.
    virtual std::optional<RunningApplication> runningApplication(int processIdentifier) const = 0;
    virtual bool activate(const RunningApplication& application) = 0;
    // Starts the bundle's executable; an error when it could not be started.
    virtual Result<void> openApplication(const std::filesystem::path& bundle, LaunchActivation activation) = 0;
};

} // namespace platform
