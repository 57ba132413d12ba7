#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthUIState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsViewState.hpp"

#include <memory>

namespace dovu {

// Browser, device-code and connection-code sign-in; a "Switch Account" disclosure once connected.
struct DovuCreditsAuthBlock {
    DovuCreditsViewState state;
    DovuCreditsActions actions;
    std::shared_ptr<DovuCreditsAuthUIState> uiState;
    platform::ui::Color accentColor;
    DovuLanguage language = DovuLanguage::en;
    bool compact = false;

    platform::ui::View body() const;
};

} // namespace dovu
