#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"

#include "DovuNotchCore/Services/LocalizedOrder.hpp"
#include "Platform/Core/Bundle/InfoPlist.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"

#include <algorithm>

namespace notch {

namespace {

// The notch app's own bundle identifier: it never lists itself.
constexpr std::string_view ownBundleIdentifier = "com.ruvazevu.orvonotch";
constexpr std::string_view ownBundleName = "DovuNotch";
constexpr std::string_view brandPrefix = "Dovu";
constexpr std::string_view partnerAppName = "FennickPro";
constexpr std::string_view makerIdentifierPrefix = "com.ruvazevu.";

bool isAccepted(const std::string& name, const std::optional<std::string>& bundleIdentifier) {
    const bool namedLikeTheSuite = name.starts_with(brandPrefix) || dovu::equalsIgnoringCase(name, partnerAppName);
    if (!bundleIdentifier) {
        return namedLikeTheSuite;
    }
    const auto identifier = dovu::lowercasedAscii(*bundleIdentifier);
    return (namedLikeTheSuite || identifier.starts_with(makerIdentifierPrefix)) && identifier != ownBundleIdentifier;
}

std::optional<dovu::DovuSuiteApp> matchSuiteApp(const std::string& name,
                                                const std::optional<std::string>& bundleIdentifier) {
    for (const auto app : dovu::DovuSuiteApp::allCases()) {
        if (dovu::equalsIgnoringCase(app.rawValue(), name) ||
            (bundleIdentifier && dovu::equalsIgnoringCase(app.bundleIdentifier(), *bundleIdentifier))) {
            return app;
        }
    }
    return std::nullopt;
}

} // namespace

NotchAppCatalogService::NotchAppCatalogService(platform::Workspace& workspace,
                                               std::optional<std::vector<std::filesystem::path>> searchDirectories)
    : m_workspace(workspace),
      m_searchDirectories(searchDirectories ? std::move(*searchDirectories) : workspace.applicationDirectories()) {}

std::vector<DiscoveredDovuApp> NotchAppCatalogService::discoverDovuApps(bool forceRescan) {
    std::optional<std::vector<DiscoveredDovuApp>> cached;
    {
        std::lock_guard lock(m_mutex);
        if (!forceRescan) {
            cached = m_cachedStaticEntries;
        }
    }
    if (!cached) {
        cached = scanDirectories();
        std::lock_guard lock(m_mutex);
        m_cachedStaticEntries = cached;
    }

    const auto running = currentRunningIdentifiersAndNames();
    std::vector<DiscoveredDovuApp> apps;
    apps.reserve(cached->size());
    for (auto app : *cached) {
        const bool runningByIdentifier =
            app.bundleIdentifier && running.bundleIDs.count(dovu::lowercasedAscii(*app.bundleIdentifier)) > 0;
        app.isRunning = runningByIdentifier || running.names.count(dovu::lowercasedAscii(app.name)) > 0;
        app.appURL = DiscoveredDovuApp::standardized(app.appURL);
        apps.push_back(std::move(app));
    }
    std::stable_sort(apps.begin(), apps.end(), [](const DiscoveredDovuApp& left, const DiscoveredDovuApp& right) {
        if (left.isRunning != right.isRunning) {
            return left.isRunning;
        }
        return localizedCaseInsensitiveLess(left.name, right.name);
    });
    return apps;
}

void NotchAppCatalogService::discoverDovuAppsInBackground(
    bool forceRescan, platform::BackgroundExecutor& executor, platform::MainQueue& mainQueue,
    std::function<void(std::vector<DiscoveredDovuApp>)> completion) {
    executor.post([this, forceRescan, &mainQueue, completion = std::move(completion)]() mutable {
        auto apps = discoverDovuApps(forceRescan);
        mainQueue.post(
            [completion = std::move(completion), apps = std::move(apps)]() mutable { completion(std::move(apps)); });
    });
}

void NotchAppCatalogService::invalidateCache() {
    std::lock_guard lock(m_mutex);
    m_cachedStaticEntries.reset();
}

bool NotchAppCatalogService::launch(const DiscoveredDovuApp& app) {
    const auto running = m_workspace.runningApplications();
    if (app.bundleIdentifier) {
        for (const auto& candidate : running) {
            if (candidate.bundleIdentifier &&
                dovu::equalsIgnoringCase(*candidate.bundleIdentifier, *app.bundleIdentifier)) {
                m_workspace.activate(candidate);
                return true;
            }
        }
    }
    for (const auto& candidate : running) {
        if (candidate.localizedName && dovu::equalsIgnoringCase(*candidate.localizedName, app.name)) {
            m_workspace.activate(candidate);
            return true;
        }
    }
    std::error_code error;
    if (!std::filesystem::exists(app.appURL, error)) {
        return false;
    }
    // A bundle that cannot be started is a failed launch, not a requested one.
    return m_workspace.openApplication(app.appURL, platform::LaunchActivation::activate).hasValue();
}

std::vector<DiscoveredDovuApp> NotchAppCatalogService::scanDirectories() const {
    std::vector<DiscoveredDovuApp> result;
    std::set<std::string> seenKeys;
    for (const auto& folder : m_searchDirectories) {
        std::error_code error;
        std::filesystem::directory_iterator entry(folder, error);
        for (const std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
            const auto& path = entry->path();
            const auto fileName = path.filename().string();
            if (fileName.starts_with('.') || dovu::lowercasedAscii(path.extension().string()) != ".app") {
                continue;
            }
            const auto name = path.stem().string();
            if (dovu::equalsIgnoringCase(name, ownBundleName)) {
                continue;
            }
            const auto info = readBundleInfo(path);
            if (!isAccepted(name, info.bundleIdentifier)) {
                continue;
            }
            const auto key = dovu::lowercasedAscii(info.bundleIdentifier.value_or(name));
            if (!seenKeys.insert(key).second) {
                continue;
            }
            result.push_back(DiscoveredDovuApp::make(name, info.bundleIdentifier, path, info.shortVersion,
                                                     matchSuiteApp(name, info.bundleIdentifier), false,
                                                     keywords(name)));
        }
    }
    return result;
}

NotchAppCatalogService::BundleInfo NotchAppCatalogService::readBundleInfo(const std::filesystem::path& appURL) {
    auto plist = platform::InfoPlist::read(appURL / "Contents" / "Info.plist");
    if (!plist) {
        return {};
    }
    return {plist->string("CFBundleIdentifier"), plist->string("CFBundleShortVersionString")};
}

NotchAppCatalogService::RunningIdentifiersAndNames NotchAppCatalogService::currentRunningIdentifiersAndNames() const {
    RunningIdentifiersAndNames running;
    for (const auto& application : m_workspace.runningApplications()) {
        if (application.bundleIdentifier) {
            running.bundleIDs.insert(dovu::lowercasedAscii(*application.bundleIdentifier));
        }
        if (application.localizedName) {
            running.names.insert(dovu::lowercasedAscii(*application.localizedName));
        }
    }
    return running;
}

} // namespace notch
