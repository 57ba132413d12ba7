#include "ViruVor/UI/AIAndCreditsViews/DovuUnifiedCatalogBuilder.hpp"

#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuUnicodeText.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

namespace dovu {

namespace {

struct ManagedModel {
    const char* apiId;
    const char* nameEN;
    const char* nameTR;
    bool autoRouter;
    std::int64_t contextWindow;
    bool vision;
    bool reasoning;
    const char* summaryEN;
    const char* summaryTR;
    std::vector<std::string> tags;
    std::int64_t order;
};

const std::array<ManagedModel, 3>& managedModels() {
    static const std::array<ManagedModel, 3> models{{
        {"ruvazevu-auto",
         "Ruvazevu Auto (Smart Cost Router)",
         "Ruvazevu Auto (Akıllı Maliyet Yönlendirici)",
         true,
         200000,
         true,
         true,
         "Automatically routes each prompt to the best price/quality model on your shared Ruvazevu Credits.",
         "Her istemi görev zorluğuna göre en verimli fiyat/kalite modeline otomatik yönlendirir.",
         {"ruvazevu", "auto", "router", "smart", "credits", "recommended"},
         0},
        {"ruvazevu-agent-pro",
         "Ruvazevu Agent Pro",
         nullptr,
         false,
         200000,
         true,
         true,
         "High-capability managed model for complex reasoning, coding, and multi-step agent tasks.",
         "Karmaşık akıl yürütme, kodlama ve çok adımlı ajan görevleri için üst seviye yönetilen model.",
         {"ruvazevu", "agent", "pro", "coding", "vision", "tools"},
         1},
        {"ruvazevu-doc-fast",
         "Ruvazevu Doc Fast",
         nullptr,
         false,
         128000,
         true,
         false,
         "Ultra-fast, low-cost managed model tuned for summaries, translations, email drafts, and documents.",
         "Özetleme, çeviri, e-posta taslakları ve belge iş akışları için çok hızlı ve ekonomik yönetilen model.",
         {"ruvazevu", "fast", "doc", "summary", "cheap"},
         2},
    }};
    return models;
}

std::string lower(std::string_view text) {
    return DovuUnicodeText::lowercased(text);
}

DovuUnifiedModelRowItem managedRow(const ManagedModel& entry, const std::optional<DovuAIModelSpec>& known,
                                   DovuLanguage language) {
    DovuUnifiedModelRowItem row;
    row.id = std::string("ruvazevu/") + entry.apiId;
    row.apiModelId = entry.apiId;
    row.displayName = entry.nameTR ? dovuText(entry.nameEN, entry.nameTR, std::nullopt, language) : entry.nameEN;
    row.providerId = "ruvazevu";
    row.vendor = "Ruvazevu";
    row.isRuvazevuManaged = true;
    row.isManagedAutoRouter = entry.autoRouter;
    row.contextWindow = known ? known->contextWindow : entry.contextWindow;
    if (!entry.autoRouter && known) {
        row.pricing = known->pricing;
    }
    row.ramFit = DovuAIRamFit::cloud;
    row.supportsVision = known ? known->capabilities.vision : entry.vision;
    row.supportsReasoning = known ? known->capabilities.reasoning : entry.reasoning;
    row.supportsTools = known ? known->capabilities.toolCalling : true;
    row.summaryText = dovuText(entry.summaryEN, entry.summaryTR, std::nullopt, language);
    row.tags = entry.tags;
    row.sortPriority = entry.order;
    return row;
}

DovuUnifiedModelRowItem localRow(const DovuAIDiscoveredLocalModel& model, std::size_t position, DovuLanguage language) {
    DovuUnifiedModelRowItem row;
    row.id = model.id;
    row.apiModelId = model.apiModelId;
    row.displayName = model.displayName;
    row.providerId = model.providerId;
    row.vendor = model.providerId == "ollama" ? "Ollama" : "LM Studio";
    row.isLocal = true;
    row.isInstalledLocally = true;
    row.localSizeBytes = model.sizeBytes;
    row.ramFit = DovuAIRamFit::comfortable;
    row.supportsTools = true;
    row.summaryText =
        dovuText("Installed locally on this Mac (" + model.providerId + "). 100% offline.",
                 "Bu Mac'te yerel olarak kurulu (" + model.providerId + "). %100 çevrimdışı.", std::nullopt, language);
    row.tags = {"local", "installed", model.providerId};
    row.sortPriority = 10 + static_cast<std::int64_t>(position);
    if (model.providerId == "ollama") {
        row.ollamaTag = model.apiModelId;
    }
    return row;
}

DovuUnifiedModelRowItem catalogueRow(const DovuAIModelSpec& model, const DovuAIDiscoveredLocalModel* installed,
                                     DovuLanguage language, double hostRamGB) {
    const bool isLocal = lower(model.deployment) == "local";
    DovuUnifiedModelRowItem row;
    row.id = model.id;
    row.apiModelId = model.apiModelId;
    row.displayName = model.displayName;
    row.providerId = model.providerId;
    row.vendor = model.vendor;
    row.isRuvazevuManaged = DovuUnicodeText::equalsIgnoringCase(model.providerId, "ruvazevu");
    row.isLocal = isLocal;
    row.isInstalledLocally = installed != nullptr;
    row.contextWindow = model.contextWindow;
    row.pricing = model.pricing;
    if (model.localSpecs) {
        row.minRamGb = model.localSpecs->minRamGb;
        row.recommendedRamGb = model.localSpecs->recommendedRamGb;
        row.ollamaTag = model.localSpecs->ollamaTag;
    }
    if (installed) {
        row.localSizeBytes = installed->sizeBytes;
    }
    row.ramFit = model.ramFit(hostRamGB);
    row.supportsVision = model.capabilities.vision;
    row.supportsReasoning = model.capabilities.reasoning;
    row.supportsTools = model.capabilities.toolCalling;
    row.summaryText = model.summary.resolved(language);
    row.tags = model.tags;
    row.tags.push_back(model.family);
    const std::int64_t base = installed ? 20 : (isLocal ? 200 : 100);
    row.sortPriority = base + model.sortOrder;
    return row;
}

// Case-insensitive order of names in the display language.
class NameOrder {
public:
    explicit NameOrder(DovuLanguage language) {
        UErrorCode status = U_ZERO_ERROR;
        const auto locale = icu::Locale::forLanguageTag(std::string(language.rawValue()), status);
        m_collator.reset(icu::Collator::createInstance(U_SUCCESS(status) ? locale : icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            m_collator.reset();
        } else {
            m_collator->setStrength(icu::Collator::SECONDARY);
        }
    }

    bool ascending(const std::string& left, const std::string& right) const {
        if (!m_collator) {
            return lower(left) < lower(right);
        }
        UErrorCode status = U_ZERO_ERROR;
        return m_collator->compareUTF8(left, right, status) == UCOL_LESS;
    }

private:
    std::unique_ptr<icu::Collator> m_collator;
};

} // namespace

double DovuUnifiedCatalogBuilder::hostRamGB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    return static_cast<double>(pages) * static_cast<double>(pageSize) / 1073741824.0;
}

std::vector<DovuUnifiedModelRowItem>
DovuUnifiedCatalogBuilder::buildRows(const DovuAIModelCatalogDocument& document,
                                     const std::vector<DovuAIDiscoveredLocalModel>& discoveredLocal,
                                     DovuLanguage language) {
    return buildRows(document, discoveredLocal, language, hostRamGB());
}

std::vector<DovuUnifiedModelRowItem>
DovuUnifiedCatalogBuilder::buildRows(const DovuAIModelCatalogDocument& document,
                                     const std::vector<DovuAIDiscoveredLocalModel>& discoveredLocal,
                                     DovuLanguage language, double hostRamGB) {
    std::vector<DovuUnifiedModelRowItem> rows;
    std::set<std::string> taken;

    for (const auto& entry : managedModels()) {
        rows.push_back(managedRow(entry, document.model(entry.apiId), language));
        taken.insert(lower(entry.apiId));
        taken.insert(lower(std::string("ruvazevu/") + entry.apiId));
    }

    std::map<std::string, const DovuAIDiscoveredLocalModel*> byCatalogueId;
    std::map<std::string, const DovuAIDiscoveredLocalModel*> byProviderAndModel;
    for (const auto& model : discoveredLocal) {
        if (model.catalogMatch) {
            byCatalogueId[lower(model.catalogMatch->id)] = &model;
        }
        byProviderAndModel[lower(model.providerId) + ":" + lower(model.apiModelId)] = &model;
        byProviderAndModel[lower(model.apiModelId)] = &model;
    }

    for (std::size_t position = 0; position < discoveredLocal.size(); ++position) {
        const auto& model = discoveredLocal[position];
        if (model.catalogMatch) {
            continue;
        }
        if (!taken.insert(lower(model.providerId) + ":" + lower(model.apiModelId)).second) {
            continue;
        }
        rows.push_back(localRow(model, position, language));
    }

    const auto found = [](const auto& table, const std::string& key) -> const DovuAIDiscoveredLocalModel* {
        const auto match = table.find(key);
        return match == table.end() ? nullptr : match->second;
    };
    for (const auto& model : document.models) {
        const auto apiKey = lower(model.apiModelId);
        if (DovuUnicodeText::equalsIgnoringCase(model.providerId, "ruvazevu") && taken.count(apiKey)) {
            continue;
        }
        const auto key = lower(model.providerId) + ":" + apiKey;
        if (!taken.insert(key).second) {
            continue;
        }
        const DovuAIDiscoveredLocalModel* installed = found(byCatalogueId, lower(model.id));
        if (!installed) {
            installed = found(byProviderAndModel, key);
        }
        if (!installed && model.localSpecs && model.localSpecs->ollamaTag) {
            installed = found(byProviderAndModel, lower(*model.localSpecs->ollamaTag));
        }
        rows.push_back(catalogueRow(model, installed, language, hostRamGB));
    }

    const NameOrder names(language);
    std::stable_sort(rows.begin(), rows.end(), [&names](const auto& a, const auto& b) {
        if (a.sortPriority != b.sortPriority) {
            return a.sortPriority < b.sortPriority;
        }
        return names.ascending(a.displayName, b.displayName);
    });
    return rows;
}

} // namespace dovu
