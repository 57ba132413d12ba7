#pragma once

#include "DovuNotchCore/Services/DiscoveredDovuApp.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "Platform/Core/Workspace/Workspace.hpp"

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace notch {

// Finds the suite's apps installed in the application folders, marks which of them run, and
// launches or activates one. The folder scan is cached until invalidated; running marks are
// computed on every call.
class NotchAppCatalogService {
public:
    // No folders: the workspace's application folders (the user's own, then the system's).
    explicit NotchAppCatalogService(platform::Workspace& workspace,
                                    std::optional<std::vector<std::filesystem::path>> searchDirectories = std::nullopt);

    // Any thread; scans when asked to or when nothing is cached.
    std::vector<DiscoveredDovuApp> discoverDovuApps(bool forceRescan);
    // Runs discoverDovuApps on the executor and hands the list to the main queue, so the UI
    // thread never waits on the folders. The service must outlive the executor's tasks.
    void discoverDovuAppsInBackground(bool forceRescan, platform::BackgroundExecutor& executor,
                                      platform::MainQueue& mainQueue,
                                      std::function<void(std::vector<DiscoveredDovuApp>)> completion);
    void invalidateCache();
    // UI thread. True when a running instance was activated or the bundle was started.
    bool launch(const DiscoveredDovuApp& app);

    const std::vector<std::filesystem::path>& searchDirectories() const { return m_searchDirectories; }

    // Search ranking: the apps matching the query, best first; an empty query returns apps
    // unchanged.
    static std::vector<DiscoveredDovuApp> filter(const std::vector<DiscoveredDovuApp>& apps, const std::string& query);
    // Trimmed, Turkish i forms made plain i, case and diacritics folded, lower-cased.
    static std::string normalizeForSearch(const std::string& text);
    static int matchScore(const DiscoveredDovuApp& app, const std::string& fullQuery,
                          const std::vector<std::string>& tokens);
    static bool isSubsequence(const std::string& needle, const std::string& haystack);
    // The fixed search keywords of an app, by its bundle name.
    static std::vector<std::string> keywords(const std::string& name);

private:
    struct BundleInfo {
        std::optional<std::string> bundleIdentifier;
        std::optional<std::string> shortVersion;
    };
    struct RunningIdentifiersAndNames {
        std::set<std::string> bundleIDs;
        std::set<std::string> names;
    };

    std::vector<DiscoveredDovuApp> scanDirectories() const;
    static BundleInfo readBundleInfo(const std::filesystem::path& appURL);
    RunningIdentifiersAndNames currentRunningIdentifiersAndNames() const;

    platform::Workspace& m_workspace;
    const std::vector<std::filesystem::path> m_searchDirectories;
    std::mutex m_mutex;
    std::optional<std::vector<DiscoveredDovuApp>> m_cachedStaticEntries; // Guarded by m_mutex.
};

} // namespace notch
