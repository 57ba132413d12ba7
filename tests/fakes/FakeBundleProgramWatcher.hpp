#pragma once

#include "Platform/Core/Workspace/BundleProgramWatcher.hpp"

#include <map>
#include <utility>

namespace fakes {

// The test tells a hint of a start with `started.notify()` and a program's end with end(pid);
// `canWatchFolders` off stands for folders the kernel cannot watch.
class FakeBundleProgramWatcher final : public platform::BundleProgramWatcher {
public:
    std::optional<platform::Subscription> watchStarts(const std::vector<std::filesystem::path>& applicationDirectories,
                                                      std::function<void()> mayHaveStarted) override {
        if (!canWatchFolders) {
            return std::nullopt;
        }
        watchedFolders = applicationDirectories;
        return started.subscribe(std::move(mayHaveStarted));
    }
    platform::Subscription watchEnd(const platform::RunningApplication& application,
                                    std::function<void()> ended) override {
        return m_ends[application.processIdentifier].subscribe(std::move(ended));
    }

    void end(int pid) { m_ends[pid].notify(); }
    bool watchesEnd(int pid) const {
        const auto found = m_ends.find(pid);
        return found != m_ends.end() && found->second.observerCount() > 0;
    }

    bool canWatchFolders = true;
    std::vector<std::filesystem::path> watchedFolders;
    platform::ChangeSignal started;

private:
    std::map<int, platform::ChangeSignal> m_ends;
};

} // namespace fakes
