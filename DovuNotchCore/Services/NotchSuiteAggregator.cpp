#include "DovuNotchCore/Services/NotchSuiteAggregator.hpp"

#include "DovuNotchCore/Services/NotchSuiteCardBuilder.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace notch {

using dovu::DovuSuiteApp;

NotchSuiteAggregator::NotchSuiteAggregator(Services services) : m_services(services) {}

std::vector<NotchSuiteCard> NotchSuiteAggregator::readLiveCards(dovu::DovuDate now, dovu::DovuLanguage language,
                                                                bool includeSystemFallback,
                                                                const std::vector<DovuSuiteApp>& pinnedApps) {
    const auto& bus = m_services.telemetryBus;
    std::map<DovuSuiteApp::Value, NotchSuiteCard> slots;

    for (const auto& tile : bus.readLiveTiles(now, tileMaxAgeSeconds)) {
        if (tile.app != DovuSuiteApp::dovuNotch) {
            slots.insert_or_assign(tile.app, NotchSuiteCardBuilder::buildTileCard(tile));
        }
    }

    // A tile keeps its slot only while it outranks the card built from the app's record.
    const auto merge = [&slots](NotchSuiteCard built) {
        const auto held = slots.find(built.app);
        if (held == slots.end() || held->second.priority <= built.priority) {
            slots.insert_or_assign(built.app, std::move(built));
        }
    };
    if (const auto ram = bus.readRAMStatus(now, recordMaxAgeSeconds)) {
        merge(NotchSuiteCardBuilder::buildRAMCard(*ram, language));
    }
    if (const auto pulse = bus.readPulseStatus(now, recordMaxAgeSeconds)) {
        merge(NotchSuiteCardBuilder::buildPulseCard(*pulse));
    }
    if (const auto kill = bus.readKillStatus(now, recordMaxAgeSeconds)) {
        merge(NotchSuiteCardBuilder::buildKillCard(*kill, language));
    }

    if (includeSystemFallback) {
        if (!slots.contains(DovuSuiteApp::dovuRAM)) {
            slots.emplace(DovuSuiteApp::dovuRAM,
                          NotchSuiteCardBuilder::buildFallbackRAMCard(bus.readVirtualMemorySummary(now), language));
        }
        // Sampling only for an empty slot keeps the CPU sampler measuring between the calls that
        // show its figure.
        if (!slots.contains(DovuSuiteApp::dovuPulse)) {
            slots.emplace(DovuSuiteApp::dovuPulse, NotchSuiteCardBuilder::buildFallbackCPUCard(
                                                       m_services.fallbackSampler.sampleCPU(), language));
        }
        if (!slots.contains(DovuSuiteApp::dovuVolt)) {
            if (const auto battery = m_services.fallbackSampler.sampleBattery()) {
                slots.emplace(DovuSuiteApp::dovuVolt,
                              NotchSuiteCardBuilder::buildFallbackBatteryCard(*battery, language));
            }
        }
    }

    if (!pinnedApps.empty()) {
        const auto installedList = cachedOrDiscoveredInstalledApps();
        const std::set<DovuSuiteApp::Value> installed(installedList.begin(), installedList.end());
        for (std::size_t position = 0; position < pinnedApps.size(); ++position) {
            const auto app = pinnedApps[position];
            if (app != DovuSuiteApp::dovuNotch && !slots.contains(app) && installed.contains(app)) {
                slots.emplace(app, NotchSuiteCardBuilder::buildStandbyCard(
                                       app, position, app.isRunning(m_services.workspace), language));
            }
        }
    }

    std::vector<NotchSuiteCard> cards;
    cards.reserve(slots.size());
    for (auto& [app, card] : slots) {
        cards.push_back(std::move(card));
    }
    std::stable_sort(cards.begin(), cards.end(), NotchSuiteCard::displayOrder);
    return cards;
}

std::vector<DovuSuiteApp> NotchSuiteAggregator::installedCompanionApps() {
    auto apps = cachedOrDiscoveredInstalledApps();
    std::stable_partition(apps.begin(), apps.end(),
                          [this](DovuSuiteApp app) { return app.isRunning(m_services.workspace); });
    return apps;
}

void NotchSuiteAggregator::invalidateInstalledCache() {
    std::lock_guard lock(m_cacheLock);
    m_cachedInstalledApps.reset();
}

std::vector<DovuSuiteApp> NotchSuiteAggregator::cachedOrDiscoveredInstalledApps() {
    {
        std::lock_guard lock(m_cacheLock);
        if (m_cachedInstalledApps) {
            return *m_cachedInstalledApps;
        }
    }
    // The folder checks run outside the lock; a second early caller scans too and stores an
    // equal list.
    std::vector<DovuSuiteApp> installed;
    for (const auto app : DovuSuiteApp::allCases()) {
        if (app != DovuSuiteApp::dovuNotch && app.isInstalled(m_services.workspace)) {
            installed.push_back(app);
        }
    }
    std::lock_guard lock(m_cacheLock);
    m_cachedInstalledApps = installed;
    return installed;
}

bool NotchSuiteAggregator::executeQuickAction(const NotchSuiteCard& card) {
    if (!card.quickAction) {
        return launch(card.app);
    }
    const auto& action = *card.quickAction;
    const bool headless = action.commandKind.isHeadlessFeature();
    return m_services.commandBus.send(action.commandKind, DovuSuiteApp::dovuNotch, card.app,
                                      {.launchIfNeeded = !headless, .bringToFront = !headless && action.bringToFront});
}

bool NotchSuiteAggregator::launch(DovuSuiteApp app) {
    return app.launch(m_services.workspace);
}

} // namespace notch
