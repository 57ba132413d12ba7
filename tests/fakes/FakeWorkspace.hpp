#pragma once

#include "Platform/Core/Workspace/Workspace.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

namespace fakes {

// A workspace with a settable list of running applications that records what it is asked to
// activate and open. Safe to use from several threads.
class FakeWorkspace final : public platform::Workspace {
public:
    struct OpenRequest {
        std::filesystem::path bundle;
        platform::LaunchActivation activation;
    };

    FakeWorkspace(std::filesystem::path home, std::vector<std::filesystem::path> applicationDirectories)
        : m_home(std::move(home)), m_applicationDirectories(std::move(applicationDirectories)) {}

    std::filesystem::path homeDirectory() const override { return m_home; }
    std::vector<std::filesystem::path> applicationDirectories() const override { return m_applicationDirectories; }

    std::vector<platform::RunningApplication> runningApplications() const override {
        std::lock_guard lock(m_mutex);
        ++m_runningListings;
        return m_running;
    }
    std::optional<platform::RunningApplication> runningApplication(int processIdentifier) const override {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_running.begin(), m_running.end(), [&](const auto& application) {
            return application.processIdentifier == processIdentifier;
        });
        return found == m_running.end() ? std::nullopt : std::optional(*found);
    }
    bool activate(const platform::RunningApplication& application) override {
        std::lock_guard lock(m_mutex);
        m_activated.push_back(application);
        return true;
    }
    platform::Result<void> openApplication(const std::filesystem::path& bundle,
                                           platform::LaunchActivation activation) override {
        std::lock_guard lock(m_mutex);
        m_opened.push_back({bundle, activation});
        return m_openResult;
    }

    void setRunning(std::vector<platform::RunningApplication> running) {
        std::lock_guard lock(m_mutex);
        m_running = std::move(running);
    }
    void setOpenResult(platform::Result<void> result) {
        std::lock_guard lock(m_mutex);
        m_openResult = std::move(result);
    }
    std::vector<platform::RunningApplication> activated() const {
        std::lock_guard lock(m_mutex);
        return m_activated;
    }
    std::vector<OpenRequest> opened() const {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }
    // How often the running applications were asked for.
    int runningListings() const {
        std::lock_guard lock(m_mutex);
        return m_runningListings;
    }

private:
    std::filesystem::path m_home;
    std::vector<std::filesystem::path> m_applicationDirectories;
    mutable std::mutex m_mutex;
    std::vector<platform::RunningApplication> m_running;   // Guarded by m_mutex.
    std::vector<platform::RunningApplication> m_activated; // Guarded by m_mutex.
    std::vector<OpenRequest> m_opened;                     // Guarded by m_mutex.
    platform::Result<void> m_openResult;                   // Guarded by m_mutex.
    mutable int m_runningListings = 0;                     // Guarded by m_mutex.
};

} // namespace fakes
