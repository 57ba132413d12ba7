#pragma once

#include "DovuNotchApp/ViewModel/NotchViewModelServices.hpp"
#include "DovuNotchCore/Services/NotchAppCatalogService.hpp"
#include "DovuNotchCore/Services/NotchAudioAppsService.hpp"
#include "DovuNotchCore/Services/NotchMediaService.hpp"
#include "DovuNotchCore/Services/NotchSuiteAggregator.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "ViruVor/System/DovuSuiteCommandBus.hpp"
#include "ViruVor/System/DovuSuiteTelemetryBus.hpp"

// The view model's service interfaces over the notch's core services. Everything referred to
// must outlive the adapter and the background tasks it starts.
namespace notch {

// The players are asked on the background executor; answers come back on the main queue.
class NotchCoreMedia final : public NotchViewModelMedia {
public:
    NotchCoreMedia(NotchMediaService& service, dovu::DovuSuiteCommandBus& commandBus,
                   platform::BackgroundExecutor& background, platform::MainQueue& mainQueue)
        : m_service(service), m_commandBus(commandBus), m_background(background), m_mainQueue(mainQueue) {}

    std::optional<NotchMediaTrack> fetchDovuMusicNowPlaying() override;
    void fetchNowPlaying(std::function<void(std::optional<NotchMediaTrack>)> completion) override;
    void perform(NotchMediaAction action, std::optional<std::string> preferredSourceApp,
                 std::function<void(bool)> completion) override;
    void setDovuMusicVolume(double volume) override;
    bool sendDovuMusicCommand(dovu::DovuSuiteCommandKind kind) override;

private:
    NotchMediaService& m_service;
    dovu::DovuSuiteCommandBus& m_commandBus;
    platform::BackgroundExecutor& m_background;
    platform::MainQueue& m_mainQueue;
};

class NotchCoreSuite final : public NotchViewModelSuite {
public:
    NotchCoreSuite(NotchSuiteAggregator& aggregator, const dovu::DovuSuiteTelemetryBus& telemetryBus,
                   platform::MainQueue& mainQueue)
        : m_aggregator(aggregator), m_telemetryBus(telemetryBus), m_mainQueue(mainQueue) {}

    std::vector<NotchSuiteCard> readLiveCards(dovu::DovuDate now, dovu::DovuLanguage language,
                                              bool includeSystemFallback,
                                              const std::vector<dovu::DovuSuiteApp>& pinnedApps) override;
    std::vector<dovu::DovuSuiteApp> installedCompanionApps() override;
    void invalidateInstalledCache() override;
    bool executeQuickAction(const NotchSuiteCard& card) override;
    bool launch(dovu::DovuSuiteApp app) override;
    platform::Subscription observeTelemetryUpdates(std::function<void()> handler) override;

private:
    NotchSuiteAggregator& m_aggregator;
    const dovu::DovuSuiteTelemetryBus& m_telemetryBus;
    platform::MainQueue& m_mainQueue;
};

class NotchCoreCatalog final : public NotchViewModelCatalog {
public:
    explicit NotchCoreCatalog(NotchAppCatalogService& catalog) : m_catalog(catalog) {}

    std::vector<DiscoveredDovuApp> discoverDovuApps(bool forceRescan) override;
    void invalidateCache() override;
    bool launch(const DiscoveredDovuApp& app) override;

private:
    NotchAppCatalogService& m_catalog;
};

class NotchCoreAudio final : public NotchViewModelAudio {
public:
    explicit NotchCoreAudio(NotchAudioAppsService& service) : m_service(service) {}

    bool isDovuMixerInstalled() override;
    void invalidateCache() override;
    std::vector<NotchActiveAudioApp> fetchActiveAudioApps(dovu::DovuDate now, std::optional<bool> assumeMixerInstalled,
                                                          bool allowSystemFallback) override;
    bool toggleMute(const NotchActiveAudioApp& app) override;
    bool muteAllActive() override;
    bool unmuteAll() override;

private:
    NotchAudioAppsService& m_service;
};

} // namespace notch
