#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogStore.hpp"

#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"

namespace dovu {
namespace {

std::shared_ptr<DovuAIModelCatalogStore>& sharedStore() {
    static std::shared_ptr<DovuAIModelCatalogStore> store;
    return store;
}

} // namespace

DovuAIModelCatalogStore::DovuAIModelCatalogStore(std::shared_ptr<DovuAIModelRegistry> registry,
                                                 platform::MainQueue& mainQueue, platform::BackgroundExecutor& executor)
    : m_registry(std::move(registry)), m_mainQueue(mainQueue), m_executor(executor),
      m_document(m_registry->loadBundledFallback()) {
    // Until the first refresh the record names the maker's address, whatever is configured.
    m_meta.sourceUrl = m_registry->defaultCatalogAddress();
    m_meta.origin = DovuAICatalogOrigin::bundled;
}

std::shared_ptr<DovuAIModelCatalogStore> DovuAIModelCatalogStore::create(std::shared_ptr<DovuAIModelRegistry> registry,
                                                                         platform::MainQueue& mainQueue,
                                                                         platform::BackgroundExecutor& executor) {
    return std::shared_ptr<DovuAIModelCatalogStore>(
        new DovuAIModelCatalogStore(std::move(registry), mainQueue, executor));
}

DovuAIModelCatalogStore& DovuAIModelCatalogStore::installShared(platform::MainQueue& mainQueue,
                                                                platform::BackgroundExecutor& executor) {
    auto& store = sharedStore();
    if (!store) {
        store = create(DovuAIModelRegistry::shared(), mainQueue, executor);
    }
    return *store;
}

DovuAIModelCatalogStore* DovuAIModelCatalogStore::shared() {
    return sharedStore().get();
}

void DovuAIModelCatalogStore::publishCatalogue(DovuAIModelCatalogDocument document, DovuAIModelSyncMeta meta) {
    m_document = std::move(document);
    m_meta = std::move(meta);
    m_changed.notify();
}

void DovuAIModelCatalogStore::refresh(bool force, bool discoverLocal, std::function<void()> done) {
    if (m_isSyncing) {
        if (done) {
            done();
        }
        return;
    }
    m_isSyncing = true;
    m_changed.notify();

    // Each step's result is posted as soon as it is in, so the views show the cached catalogue
    // while the download and the local probes still run; the queue keeps the steps in order.
    m_executor.post([weak = weak_from_this(), registry = m_registry, &queue = m_mainQueue, force, discoverLocal,
                     done = std::move(done)] {
        const auto onMain = [&queue, weak](std::function<void(DovuAIModelCatalogStore&)> step) {
            queue.post([weak, step = std::move(step)] {
                if (auto self = weak.lock()) {
                    step(*self);
                }
            });
        };
        auto current = registry->loadCurrent();
        onMain([current = std::move(current)](DovuAIModelCatalogStore& store) mutable {
            store.publishCatalogue(std::move(current.document), std::move(current.meta));
        });
        auto synced = registry->syncIfNeeded(force);
        onMain([synced = std::move(synced)](DovuAIModelCatalogStore& store) mutable {
            store.publishCatalogue(std::move(synced.document), std::move(synced.meta));
        });
        if (discoverLocal) {
            auto models = registry->discoverLocalModels(ollamaBaseURL, lmStudioBaseURL);
            onMain([models = std::move(models)](DovuAIModelCatalogStore& store) mutable {
                store.m_discoveredLocalModels = std::move(models);
                store.m_changed.notify();
            });
        }
        onMain([done](DovuAIModelCatalogStore& store) {
            store.m_isSyncing = false;
            store.m_changed.notify();
            if (done) {
                done();
            }
        });
    });
}

} // namespace dovu
