#include "ViruVor/UI/AIAndCreditsViews/DovuBudgetEditorUIState.hpp"

#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsUIFormatter.hpp"

namespace dovu {

void DovuBudgetEditorUIState::setDailyLimitText(std::string text) {
    m_dailyLimitText = std::move(text);
    publish();
}

void DovuBudgetEditorUIState::setMonthlyLimitText(std::string text) {
    m_monthlyLimitText = std::move(text);
    publish();
}

void DovuBudgetEditorUIState::hydrate(const std::optional<DovuAppBudgetStatus>& budget) {
    m_dailyLimitText = DovuCreditsUIFormatter::editableNumberText(budget ? budget->dailyLimitCredits : std::nullopt);
    m_monthlyLimitText =
        DovuCreditsUIFormatter::editableNumberText(budget ? budget->monthlyLimitCredits : std::nullopt);
    m_validationError.reset();
    publish();
}

void DovuBudgetEditorUIState::toggleExpanded(const std::optional<DovuAppBudgetStatus>& budget) {
    if (!m_isExpanded) {
        hydrate(budget);
        m_savedNotice.reset();
    }
    m_isExpanded = !m_isExpanded;
    publish();
}

void DovuBudgetEditorUIState::saveCaps(bool isSavingBudget, DovuLanguage language, const SaveCaps& save) {
    m_validationError.reset();
    m_savedNotice.reset();
    const auto daily = DovuCreditsUIFormatter::parseLimitInput(m_dailyLimitText);
    const auto monthly = DovuCreditsUIFormatter::parseLimitInput(m_monthlyLimitText);
    if (!daily.valid || !monthly.valid) {
        m_validationError =
            dovuText("Enter valid non-negative numbers (or leave blank for unlimited).",
                     "Geçerli, negatif olmayan sayılar girin (limitsiz için boş bırakın).", std::nullopt, language);
        publish();
        return;
    }
    publish();
    if (isSavingBudget || !save) {
        return;
    }
    save(daily.value, monthly.value, [weak = weak_from_this(), language](bool saved) {
        auto self = weak.lock();
        if (!self || !saved) {
            return;
        }
        self->m_savedNotice =
            dovuText("App limits updated.", "Uygulama limitleri güncellendi.", std::nullopt, language);
        self->publish();
    });
}

void DovuBudgetEditorUIState::clearCaps(DovuLanguage language, const ClearCaps& clear) {
    if (!clear) {
        return;
    }
    clear([weak = weak_from_this(), language](bool removed) {
        auto self = weak.lock();
        if (!self || !removed) {
            return;
        }
        self->m_dailyLimitText.clear();
        self->m_monthlyLimitText.clear();
        self->m_validationError.reset();
        self->m_savedNotice = dovuText("Caps removed.", "Limitler kaldırıldı.", std::nullopt, language);
        self->publish();
    });
}

} // namespace dovu
