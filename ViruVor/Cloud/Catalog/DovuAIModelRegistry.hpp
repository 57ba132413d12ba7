#pragma once

#include "Platform/Core/Time/IsoDate.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogDocument.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogSnapshot.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelSyncMeta.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class HttpTransport;
} // namespace platform

namespace dovu {

// The AI model catalogue in use: a cached copy of the maker's catalogue (models.json and its
// sync record sync-meta.json in the cache folder), else the copy shipped in the bundle's
// resources, else a minimal built-in one; refreshed with a conditional download no more often
// than the document's time-to-live allows. Nothing here fails towards callers: every call
// returns a usable document and record. Calls block (run them off the UI thread) and may run
// from several threads; the in-memory pair is guarded, and no lock is held over the network.
class DovuAIModelRegistry {
public:
    static constexpr const char* defaultCatalogURL = "https://ruvazevu.com/api/v1/ai/models.json";
    static constexpr const char* catalogURLDefaultsKey = "com.ruvazevu.aiModelsURL";
    static constexpr const char* catalogURLEnvironmentVariable = "RUVAZEVU_AI_MODELS_URL";
    static constexpr const char* bundledResourceName = "ai-models-default.json";
    static constexpr const char* modelsFileName = "models.json";
    static constexpr const char* metaFileName = "sync-meta.json";

    using Lookup = std::function<std::optional<std::string>(const std::string& name)>;
    using Warn = std::function<void(std::string_view message)>;

    // What the registry reads of the process; tests hand in their own.
    struct Context {
        std::shared_ptr<platform::HttpTransport> transport;
        Lookup environment; // process environment variables
        Lookup userDefault; // strings of the standard user defaults
        // The shipped catalogue; none when the program has no resources.
        std::optional<std::filesystem::path> bundledCatalogFile;
        // The maker's catalogue address, used when no other address is set.
        std::string defaultCatalogURL = DovuAIModelRegistry::defaultCatalogURL;
        std::function<platform::SystemTime()> now;
        Warn warn;

        // curl transport, getenv, the standard user defaults, the bundle's resources, the
        // system clock and the app's logger.
        static Context process();
    };

    struct Current {
        DovuAIModelCatalogDocument document;
        DovuAIModelSyncMeta meta;
    };
    struct SyncOutcome {
        DovuAIModelCatalogDocument document;
        DovuAIModelSyncMeta meta;
        bool updated = false;
    };

    // Without a cache folder: <data folder>/Ruvazevu/AI. Touches nothing on disk.
    DovuAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory,
                        std::optional<std::string> remoteURLOverride, Context context);
    DovuAIModelRegistry(const DovuAIModelRegistry&) = delete;
    DovuAIModelRegistry& operator=(const DovuAIModelRegistry&) = delete;

    // The process-wide registry on the user's folders, made on first use.
    static std::shared_ptr<DovuAIModelRegistry> shared();

    const std::filesystem::path& cacheDirectory() const { return m_cacheDirectory; }
    std::filesystem::path modelsFile() const { return m_cacheDirectory / modelsFileName; }
    std::filesystem::path metaFile() const { return m_cacheDirectory / metaFileName; }
    const std::string& defaultCatalogAddress() const { return m_context.defaultCatalogURL; }

    // The first of the override, the environment variable and the user default that is not
    // blank, trimmed; else the default. Not checked here: the download refuses an address that is
    // not a URL, or not https (or http to this machine), with one warning.
    static std::string resolvedCatalogURL(const std::optional<std::string>& override, const Lookup& environment,
                                          const Lookup& userDefault, const std::string& defaultURL);
    std::string resolvedCatalogURL() const;

    // The shipped catalogue, else the minimal built-in one (no providers, no models).
    static DovuAIModelCatalogDocument loadBundledFallback(const std::optional<std::filesystem::path>& file,
                                                          const std::string& defaultURL, platform::SystemTime now);
    DovuAIModelCatalogDocument loadBundledFallback() const;

    // The pair in use; the cache files are read by the first call only.
    Current loadCurrent();
    // Downloads a newer document when the time-to-live has passed (or `force`), conditionally
    // when an ETag is held.
    SyncOutcome syncIfNeeded(bool force);
    // The models on a local Ollama and LM Studio server, Ollama's first; each server that does
    // not answer in time contributes none.
    std::vector<DovuAIDiscoveredLocalModel> discoverLocalModels(const std::string& ollamaBaseURL,
                                                                const std::string& lmStudioBaseURL);

private:
    Current loadFromDisk() const;
    void storeMeta(const DovuAIModelSyncMeta& meta);
    void storeDownload(DovuAIModelCatalogDocument document, const DovuAIModelSyncMeta& meta, std::string_view bytes);
    void persist(const std::filesystem::path& file, std::string_view bytes) const;
    void warn(std::string_view message) const;
    // False, with one warning for each address in turn, when the catalogue may not come from it.
    bool mayDownloadFrom(const std::string& address);

    const std::filesystem::path m_cacheDirectory;
    const std::optional<std::string> m_remoteURLOverride;
    const Context m_context;

    // Guarded by m_mutex; absent until the first loadCurrent(). Never held over the network.
    mutable std::mutex m_mutex;
    std::optional<DovuAIModelCatalogDocument> m_document;
    std::optional<DovuAIModelSyncMeta> m_meta;
    std::optional<std::string> m_refusedAddress; // the last address warned about
};

} // namespace dovu
