#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// Tells soon what a listing of the running applications would show changed: that a bundle
// program may have started, and that one a listing found has ended. Calls come later, on the UI
// thread.
class BundleProgramWatcher {
public:
    virtual ~BundleProgramWatcher() = default;

    // Calls `mayHaveStarted` when a program inside a bundle of the folders is opened, as its
    // start does (other reads of it too), and when bundles that appear there become watched.
    // Bundles added, removed or renamed are followed. None when the folders cannot be watched.
    [[nodiscard]] virtual std::optional<Subscription>
    watchStarts(const std::vector<std::filesystem::path>& applicationDirectories,
                std::function<void()> mayHaveStarted) = 0;
    // Calls `ended` once when the listed process ends, also when it has ended already or its pid
    // belongs to another process by now. Empty when the process cannot be watched.
    [[nodiscard]] virtual Subscription watchEnd(const RunningApplication& application, std::function<void()> ended) = 0;
};

} // namespace platform
