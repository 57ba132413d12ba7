#pragma once

#include "ViruVor/Cloud/AI/DovuAIConfig.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogDocument.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuUnifiedModelRowItem.hpp"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

// The four quick-pick tiles; a tile without a matching row is left out.
struct DovuQuickPicks {
    std::optional<DovuUnifiedModelRowItem> automatic;
    std::optional<DovuUnifiedModelRowItem> fastAndEconomical;
    std::optional<DovuUnifiedModelRowItem> mostCapable;
    std::optional<DovuUnifiedModelRowItem> freeLocal;
};

// What choosing a row does to the host's configuration.
struct DovuModelSelectionOutcome {
    enum class Kind {
        apply,       // `config` replaces the host's configuration
        confirmHost, // `config` would send the saved API key to another host: only on confirmation
    };
    Kind kind = Kind::apply;
    DovuAIConfig config;

    bool operator==(const DovuModelSelectionOutcome&) const = default;
};

// Which rows the configuration selects, the quick picks, and the configuration a chosen row
// leads to.
struct DovuModelSelection {
    // The trimmed, lower-cased model equals the row's API id, id or Ollama tag; providers are not
    // compared.
    static bool isRowSelected(const DovuUnifiedModelRowItem& row, std::string_view configuredModel);
    // The first candidate (in order) that some row's id or API id equals, ignoring case.
    static std::optional<DovuUnifiedModelRowItem> pick(const std::vector<DovuUnifiedModelRowItem>& rows,
                                                       std::initializer_list<std::string_view> candidates);
    static DovuQuickPicks quickPicks(const std::vector<DovuUnifiedModelRowItem>& rows);
    // The first selected row's name, else the configured model, else "Ruvazevu Auto".
    static std::string activeModelName(const std::vector<DovuUnifiedModelRowItem>& rows,
                                       std::string_view configuredModel);

    // The gateway's chat endpoint on the given gateway base address.
    static std::string gatewayChatEndpoint(std::string_view gatewayBaseURL);
    // `base` without "/" at either end, then `path`.
    static std::string joinedEndpoint(std::string_view base, std::string_view path);

    // The configuration for `row`. On the own-key provider with a saved key, an endpoint on
    // another origin than the current one needs the user's confirmation.
    static DovuModelSelectionOutcome select(const DovuUnifiedModelRowItem& row, const DovuAIConfig& current,
                                            const DovuAIModelCatalogDocument& document, std::string_view gatewayBaseURL,
                                            bool hasSavedAPIKey);
};

} // namespace dovu
