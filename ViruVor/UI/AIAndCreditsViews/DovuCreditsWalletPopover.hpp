#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuBudgetEditorUIState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthUIState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsViewState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuLanguageAwareUIState.hpp"

#include <memory>
#include <optional>

namespace dovu {

// The popover's state: the language counter and the states of the blocks it embeds.
class DovuCreditsWalletPopoverUIState : public DovuLanguageAwareUIState {
public:
    using DovuLanguageAwareUIState::DovuLanguageAwareUIState;

    const std::shared_ptr<DovuBudgetEditorUIState> budgetEditor = DovuBudgetEditorUIState::create();
    const std::shared_ptr<DovuCreditsAuthUIState> signIn = DovuCreditsAuthUIState::create();
};

// Everything about the credits account in one dark panel: balance, this app's spending and caps,
// portal actions, sign-in, and the store's last error.
struct DovuCreditsWalletPopover {
    static constexpr double width = 352;

    DovuCreditsViewState state;
    DovuCreditsActions actions;
    std::shared_ptr<DovuCreditsWalletPopoverUIState> uiState;
    platform::ui::Color accentColor;
    std::optional<DovuLanguage> languageOverride;

    DovuLanguage language() const;
    platform::ui::View body() const;
};

} // namespace dovu
