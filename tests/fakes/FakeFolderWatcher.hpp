#pragma once

#include "Platform/Core/Files/FolderWatcher.hpp"

#include <utility>
#include <vector>

namespace fakes {

// Records the watched folders; the test tells a change with `changed.notify()`.
class FakeFolderWatcher final : public platform::FolderWatcher {
public:
    platform::Subscription watch(const std::filesystem::path& folder, std::function<void()> handler) override {
        folders.push_back(folder);
        return changed.subscribe(std::move(handler));
    }

    std::vector<std::filesystem::path> folders;
    platform::ChangeSignal changed;
};

} // namespace fakes
