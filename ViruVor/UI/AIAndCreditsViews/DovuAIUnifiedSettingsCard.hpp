#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Cloud/AI/DovuAIConfig.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogSnapshot.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuAIUnifiedSettingsUIState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsViewState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuUnifiedModelRowItem.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

// What the card shows of the model catalogue store and asks of it.
struct DovuAICatalogViewState {
    DovuAIModelCatalogDocument document;
    std::vector<DovuAIDiscoveredLocalModel> discoveredLocalModels;
    bool isSyncing = false;
    std::function<void(bool force)> refresh;
};

// The AI settings card: credits account, quick picks, every model, own key or provider, and
// catalogue sync with a manual endpoint. The host owns the configuration and the API key.
struct DovuAIUnifiedSettingsCard {
    DovuAIConfig config;
    std::function<void(const DovuAIConfig&)> onConfigChange;
    bool hasSavedAPIKey = false;
    DovuSaveAPIKey onSaveAPIKey;
    DovuClearAPIKey onClearAPIKey;
    std::function<void()> onConnectRezuZove;
    platform::ui::Color accentColor;
    std::optional<DovuLanguage> languageOverride;
    DovuCreditsViewState credits;
    DovuCreditsActions creditsActions;
    DovuAICatalogViewState catalog;
    std::string gatewayBaseURL;
    std::shared_ptr<DovuAIUnifiedSettingsUIState> uiState;
    // Host memory in GiB for the fit of local models; read from the machine when absent.
    std::optional<double> hostRamGB;

    DovuLanguage language() const;
    std::vector<DovuUnifiedModelRowItem> rows() const;
    // Applies the row's configuration, or holds it for confirmation when the saved key would go
    // to another host.
    void applyModelSelection(const DovuUnifiedModelRowItem& row) const;
    void selectProvider(DovuAIProvider provider) const;
    platform::ui::View body() const;

private:
    std::string t(const std::string& en, const std::string& tr) const;
    platform::ui::View creditsAndBudgetCard(DovuLanguage language) const;
    platform::ui::View quickPicksCard(const std::vector<DovuUnifiedModelRowItem>& rows, DovuLanguage language) const;
    platform::ui::View allModelsDisclosure(const std::vector<DovuUnifiedModelRowItem>& rows,
                                           DovuLanguage language) const;
    platform::ui::View ownKeyAndProviderDisclosure() const;
    platform::ui::View advancedSettingsDisclosure(const std::vector<DovuUnifiedModelRowItem>& rows) const;
    platform::ui::View modelRow(const DovuUnifiedModelRowItem& row, DovuLanguage language) const;
    platform::ui::View hostConfirmation() const;
};

} // namespace dovu
