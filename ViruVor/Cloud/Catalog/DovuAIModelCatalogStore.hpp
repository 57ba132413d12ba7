#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelRegistry.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class BackgroundExecutor;
class MainQueue;
} // namespace platform

namespace dovu {

// The observable model catalogue for the views. Lives on the UI thread: its state is read and
// changed there only, the registry's blocking calls run on the background executor and their
// results come back through the main queue. changed() fires after every change.
class DovuAIModelCatalogStore : public std::enable_shared_from_this<DovuAIModelCatalogStore> {
public:
    static constexpr const char* ollamaBaseURL = "http://127.0.0.1:11434";
    static constexpr const char* lmStudioBaseURL = "http://127.0.0.1:1234/v1";

    // Reads the shipped catalogue at once, so the views have a document before the first refresh.
    static std::shared_ptr<DovuAIModelCatalogStore> create(std::shared_ptr<DovuAIModelRegistry> registry,
                                                           platform::MainQueue& mainQueue,
                                                           platform::BackgroundExecutor& executor);

    // The process-wide store on DovuAIModelRegistry::shared(); a program installs it once at
    // start with its UI queue and executor.
    static DovuAIModelCatalogStore& installShared(platform::MainQueue& mainQueue,
                                                  platform::BackgroundExecutor& executor);
    static DovuAIModelCatalogStore* shared();

    platform::ChangeSignal& changed() { return m_changed; }

    const DovuAIModelCatalogDocument& document() const { return m_document; }
    const DovuAIModelSyncMeta& meta() const { return m_meta; }
    const std::vector<DovuAIDiscoveredLocalModel>& discoveredLocalModels() const { return m_discoveredLocalModels; }
    bool isSyncing() const { return m_isSyncing; }

    // Loads the catalogue in use, syncs it and, when asked, lists the local servers' models,
    // publishing each step. While one refresh runs another does nothing. `done` runs on the UI
    // thread when this call's work is over (at once for a call that did nothing).
    void refresh(bool force, bool discoverLocal, std::function<void()> done = {});

private:
    DovuAIModelCatalogStore(std::shared_ptr<DovuAIModelRegistry> registry, platform::MainQueue& mainQueue,
                            platform::BackgroundExecutor& executor);

    void publishCatalogue(DovuAIModelCatalogDocument document, DovuAIModelSyncMeta meta);

    std::shared_ptr<DovuAIModelRegistry> m_registry;
    platform::MainQueue& m_mainQueue;
    platform::BackgroundExecutor& m_executor;
    platform::ChangeSignal m_changed;

    DovuAIModelCatalogDocument m_document;
    DovuAIModelSyncMeta m_meta;
    std::vector<DovuAIDiscoveredLocalModel> m_discoveredLocalModels;
    bool m_isSyncing = false;
};

} // namespace dovu
