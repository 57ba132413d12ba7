#pragma once

#include "ViruVor/Cloud/AI/DovuAIConfig.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuAIModelFilterCategory.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuAPIKeyEntry.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuBudgetEditorUIState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthUIState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuLanguageAwareUIState.hpp"

#include <memory>
#include <optional>
#include <string>

namespace dovu {

// The settings card's own state; the configuration itself belongs to the host.
class DovuAIUnifiedSettingsUIState : public DovuLanguageAwareUIState {
public:
    using DovuLanguageAwareUIState::DovuLanguageAwareUIState;

    std::string searchQuery;
    DovuAIModelFilterCategory selectedCategory = DovuAIModelFilterCategory::all;
    DovuAPIKeyEntry apiKey;
    bool showBudgetEditor = false;
    bool showAllModels = false;
    bool showOwnKeySection = false;
    bool showAdvancedSettings = false;
    // A chosen row that would send the saved key to another host, waiting for the user's word.
    std::optional<DovuAIConfig> pendingHostChange;

    const std::shared_ptr<DovuBudgetEditorUIState> budgetEditor = DovuBudgetEditorUIState::create();
    std::shared_ptr<DovuCreditsAuthUIState> signIn = DovuCreditsAuthUIState::create();

    // Runs `change` and tells the card to rebuild.
    template <typename Change>
    void update(Change&& change) {
        change(*this);
        publish();
    }
};

} // namespace dovu
