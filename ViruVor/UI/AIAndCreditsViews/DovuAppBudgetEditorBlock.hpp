#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuBudgetEditorUIState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsViewState.hpp"

#include <memory>

namespace dovu {

// The app's daily and monthly caps: a header line that opens two cap fields, Save Caps and Clear.
struct DovuAppBudgetEditorBlock {
    DovuCreditsViewState state;
    DovuCreditsActions actions;
    std::shared_ptr<DovuBudgetEditorUIState> uiState;
    DovuLanguage language = DovuLanguage::en;

    platform::ui::View body() const;
};

} // namespace dovu
