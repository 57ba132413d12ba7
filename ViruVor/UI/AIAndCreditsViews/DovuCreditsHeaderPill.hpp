#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsViewState.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuLanguageAwareUIState.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dovu {

// The small header capsule: health dot, balance or "Credits", and a warning mark; a click opens
// the wallet popover below it.
struct DovuCreditsHeaderPill {
    DovuCreditsViewState state;
    DovuCreditsActions actions;
    std::shared_ptr<DovuCreditsHeaderPillUIState> uiState;
    platform::ui::Color accentColor;
    std::optional<DovuLanguage> languageOverride;
    // Builds the popover's content when it opens.
    std::function<platform::ui::View(DovuLanguage)> popoverContent;

    DovuLanguage language() const;
    std::string pillLabel() const;
    std::string tooltipText() const;
    bool showsWarningIcon() const;
    platform::ui::View body() const;
};

} // namespace dovu
