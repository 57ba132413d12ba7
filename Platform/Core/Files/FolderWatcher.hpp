#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"

#include <filesystem>
#include <functional>

namespace platform {

// Tells when a folder's entries change: a file written, renamed into it (an atomic save) or
// removed. Calls come on the UI thread; several changes may come as one call.
class FolderWatcher {
public:
    virtual ~FolderWatcher() = default;
    // An empty subscription when the folder cannot be watched (it does not exist, say).
    [[nodiscard]] virtual Subscription watch(const std::filesystem::path& folder, std::function<void()> changed) = 0;
};

} // namespace platform
