#include "ViruVor/Cloud/Catalog/DovuAIModelRegistry.hpp"

#include "Platform/Core/Bundle/ProgramBundle.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "Platform/Core/Network/Url.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/Core/Time/SystemTimeRange.hpp"
#include "ViruVor/Cloud/Catalog/DovuAILocalModelDiscovery.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"
#include "ViruVor/System/DovuAppLogger.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace dovu {
namespace {

constexpr std::chrono::seconds kMinimumRecheckInterval{300};
constexpr std::chrono::milliseconds kDownloadTimeout{8000};
constexpr std::int64_t kBuiltInTtlSeconds = 21600;

std::optional<std::string> processVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

// A catalogue document that decodes and lists at least one model; anything less never replaces
// the document in use.
std::optional<DovuAIModelCatalogDocument> usableDocument(std::string_view bytes) {
    try {
        auto document = DovuAIModelCatalogDocument::parse(bytes);
        if (!document.models.empty()) {
            return document;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<DovuAIModelSyncMeta> readMeta(const std::filesystem::path& file) {
    const auto bytes = platform::AtomicFile::read(file);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return DovuAIModelSyncMeta::parse(*bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

DovuAIModelSyncMeta freshMeta(std::string sourceUrl, const DovuAIModelCatalogDocument& document,
                              DovuAICatalogOrigin origin) {
    return DovuAIModelSyncMeta{.etag = std::nullopt,
                               .lastSyncedAt = std::nullopt,
                               .lastCheckedAt = std::nullopt,
                               .sourceUrl = std::move(sourceUrl),
                               .catalogVersion = document.catalogVersion,
                               .origin = origin};
}

// True while the last check is younger than the document's time-to-live (at least five
// minutes); a check in the future is younger than any.
bool isFresh(const DovuAIModelSyncMeta& meta, const DovuAIModelCatalogDocument& document, platform::SystemTime now) {
    if (!meta.lastCheckedAt) {
        return false;
    }
    const auto checked = platform::IsoDate::parse(*meta.lastCheckedAt);
    if (!checked) {
        return false;
    }
    const auto threshold = std::max(std::chrono::seconds(document.ttlSeconds), kMinimumRecheckInterval);
    return platform::SystemTimeRange::saturatingDifference(now, *checked) < threshold;
}

// Why the catalogue is not fetched from `address`, or nothing when it may be. The catalogue names
// the servers an own API key is sent to, so it is taken only over https or from this machine. The
// address itself stays out of the text: it may carry credentials.
std::optional<std::string> refusalOf(const std::string& address) {
    const auto url = platform::Url::parse(address);
    if (!url) {
        return "AI model catalogue: the address set for it is not a URL; the catalogue is not downloaded";
    }
    if (!url->isSecureOrLoopback()) {
        return "AI model catalogue: the address set for it uses " + url->scheme + " to " + url->host +
               ", which is neither https nor this machine; the catalogue is not downloaded";
    }
    return std::nullopt;
}

} // namespace

DovuAIModelRegistry::Context DovuAIModelRegistry::Context::process() {
    Context context;
    context.transport = std::make_shared<platform::CurlHttpTransport>();
    context.environment = processVariable;
    context.userDefault = [](const std::string& key) { return platform::UserDefaults::standard()->string(key); };
    if (const auto resources = platform::ProgramBundle::current().resourceDirectory()) {
        context.bundledCatalogFile = *resources / bundledResourceName;
    }
    context.now = [] { return std::chrono::system_clock::now(); };
    context.warn = [logger = DovuAppLogger::shared(DovuFeedbackService::resolvedCurrentAppName("Ruvazevu"))](
                       std::string_view message) { logger->warn(message, "AICatalog"); };
    return context;
}

DovuAIModelRegistry::DovuAIModelRegistry(std::optional<std::filesystem::path> cacheDirectory,
                                         std::optional<std::string> remoteURLOverride, Context context)
    : m_cacheDirectory(cacheDirectory ? std::move(*cacheDirectory) : platform::AppPaths::suiteDirectory() / "AI"),
      m_remoteURLOverride(std::move(remoteURLOverride)), m_context(std::move(context)) {}

std::shared_ptr<DovuAIModelRegistry> DovuAIModelRegistry::shared() {
    static const auto registry = std::make_shared<DovuAIModelRegistry>(std::nullopt, std::nullopt, Context::process());
    return registry;
}

void DovuAIModelRegistry::warn(std::string_view message) const {
    if (m_context.warn) {
        m_context.warn(message);
    }
}

std::string DovuAIModelRegistry::resolvedCatalogURL(const std::optional<std::string>& override,
                                                    const Lookup& environment, const Lookup& userDefault,
                                                    const std::string& defaultURL) {
    const std::optional<std::string> candidates[] = {
        override, environment ? environment(catalogURLEnvironmentVariable) : std::nullopt,
        userDefault ? userDefault(catalogURLDefaultsKey) : std::nullopt};
    for (const auto& candidate : candidates) {
        if (!candidate) {
            continue;
        }
        auto address = std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(*candidate));
        if (!address.empty()) {
            return address;
        }
    }
    return defaultURL;
}

std::string DovuAIModelRegistry::resolvedCatalogURL() const {
    return resolvedCatalogURL(m_remoteURLOverride, m_context.environment, m_context.userDefault,
                              m_context.defaultCatalogURL);
}

bool DovuAIModelRegistry::mayDownloadFrom(const std::string& address) {
    const auto refusal = refusalOf(address);
    if (!refusal) {
        return true;
    }
    std::lock_guard lock(m_mutex);
    if (m_refusedAddress != address) {
        m_refusedAddress = address;
        warn(*refusal);
    }
    return false;
}

DovuAIModelCatalogDocument DovuAIModelRegistry::loadBundledFallback(const std::optional<std::filesystem::path>& file,
                                                                    const std::string& defaultURL,
                                                                    platform::SystemTime now) {
    if (file) {
        if (const auto bytes = platform::AtomicFile::read(*file)) {
            try {
                return DovuAIModelCatalogDocument::parse(*bytes);
            } catch (const std::exception&) {
            }
        }
    }
    DovuAIModelCatalogDocument builtIn;
    builtIn.schemaVersion = 1;
    builtIn.catalogVersion = "fallback";
    builtIn.updatedAt = platform::IsoDate::format(now);
    builtIn.ttlSeconds = kBuiltInTtlSeconds;
    builtIn.source = defaultURL;
    return builtIn;
}

DovuAIModelCatalogDocument DovuAIModelRegistry::loadBundledFallback() const {
    return loadBundledFallback(m_context.bundledCatalogFile, m_context.defaultCatalogURL, m_context.now());
}

DovuAIModelRegistry::Current DovuAIModelRegistry::loadFromDisk() const {
    auto storedMeta = readMeta(metaFile());
    if (const auto bytes = platform::AtomicFile::read(modelsFile())) {
        if (auto document = usableDocument(*bytes)) {
            auto meta = storedMeta ? std::move(*storedMeta)
                                   : freshMeta(resolvedCatalogURL(), *document, DovuAICatalogOrigin::localCache);
            return {std::move(*document), std::move(meta)};
        }
    }
    // A record without its document would send an ETag for a document we do not hold.
    auto document = loadBundledFallback();
    auto meta = freshMeta(resolvedCatalogURL(), document, DovuAICatalogOrigin::bundled);
    return {std::move(document), std::move(meta)};
}

DovuAIModelRegistry::Current DovuAIModelRegistry::loadCurrent() {
    std::lock_guard lock(m_mutex);
    if (!m_document || !m_meta) {
        auto current = loadFromDisk();
        m_document = std::move(current.document);
        m_meta = std::move(current.meta);
    }
    return {*m_document, *m_meta};
}

void DovuAIModelRegistry::persist(const std::filesystem::path& file, std::string_view bytes) const {
    // The new pair stays in use for this run even when the cache cannot be written.
    if (auto written = platform::AtomicFile::write(file, bytes); !written) {
        warn("AI model catalogue: " + written.error().message);
    }
}

void DovuAIModelRegistry::storeMeta(const DovuAIModelSyncMeta& meta) {
    std::lock_guard lock(m_mutex);
    m_meta = meta;
    persist(metaFile(), nlohmann::json(meta.toJSON()).dump(2));
}

void DovuAIModelRegistry::storeDownload(DovuAIModelCatalogDocument document, const DovuAIModelSyncMeta& meta,
                                        std::string_view bytes) {
    std::lock_guard lock(m_mutex);
    m_document = std::move(document);
    m_meta = meta;
    persist(modelsFile(), bytes);
    persist(metaFile(), nlohmann::json(meta.toJSON()).dump(2));
}

DovuAIModelRegistry::SyncOutcome DovuAIModelRegistry::syncIfNeeded(bool force) {
    auto [document, meta] = loadCurrent();
    const auto address = resolvedCatalogURL();
    const auto startedAt = m_context.now();
    if (!force && isFresh(meta, document, startedAt)) {
        return {std::move(document), std::move(meta), false};
    }
    if (!m_context.transport || !mayDownloadFrom(address)) {
        return {std::move(document), std::move(meta), false};
    }

    platform::HttpRequest request;
    request.method = "GET";
    request.url = address;
    request.timeout = kDownloadTimeout;
    request.headers = {{"Accept", "application/json"}, {"User-Agent", "ViruVor-AICatalog/1.0"}};
    if (!force && meta.etag && !meta.etag->empty()) {
        request.headers.emplace_back("If-None-Match", *meta.etag);
    }
    const auto now = platform::IsoDate::format(startedAt);

    const auto response = m_context.transport->send(request);
    if (!response) {
        return {std::move(document), std::move(meta), false};
    }
    if (response->status == 304) {
        auto checked = meta;
        checked.lastCheckedAt = now;
        checked.sourceUrl = address;
        storeMeta(checked);
        return {std::move(document), std::move(checked), false};
    }
    if (response->status < 200 || response->status > 299) {
        return {std::move(document), std::move(meta), false};
    }
    auto downloaded = usableDocument(response->body);
    if (!downloaded) {
        return {std::move(document), std::move(meta), false};
    }
    auto etag = response->header("ETag");
    DovuAIModelSyncMeta synced{.etag = etag ? std::move(etag) : meta.etag,
                               .lastSyncedAt = now,
                               .lastCheckedAt = now,
                               .sourceUrl = address,
                               .catalogVersion = downloaded->catalogVersion,
                               .origin = DovuAICatalogOrigin::remote};
    storeDownload(*downloaded, synced, response->body);
    return {std::move(*downloaded), std::move(synced), true};
}

std::vector<DovuAIDiscoveredLocalModel> DovuAIModelRegistry::discoverLocalModels(const std::string& ollamaBaseURL,
                                                                                 const std::string& lmStudioBaseURL) {
    const auto current = loadCurrent();
    if (!m_context.transport) {
        return {};
    }
    return DovuAILocalModelDiscovery::discover(*m_context.transport, current.document, ollamaBaseURL, lmStudioBaseURL);
}

} // namespace dovu
