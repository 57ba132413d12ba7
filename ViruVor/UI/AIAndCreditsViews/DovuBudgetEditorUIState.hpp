#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsRecords.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dovu {

// The cap editor's own state. The save and clear operations are handed in so the editor can be
// driven without a gateway; with the account store they are its saveAppBudget / deleteAppBudget,
// which refuse to start while another budget operation runs.
class DovuBudgetEditorUIState : public std::enable_shared_from_this<DovuBudgetEditorUIState> {
public:
    using SaveCaps = std::function<void(std::optional<double> daily, std::optional<double> monthly,
                                        std::function<void(bool saved)> done)>;
    using ClearCaps = std::function<void(std::function<void(bool removed)> done)>;

    static std::shared_ptr<DovuBudgetEditorUIState> create() {
        return std::shared_ptr<DovuBudgetEditorUIState>(new DovuBudgetEditorUIState);
    }

    platform::ChangeSignal& changed() { return m_changed; }

    bool isExpanded() const { return m_isExpanded; }
    const std::string& dailyLimitText() const { return m_dailyLimitText; }
    const std::string& monthlyLimitText() const { return m_monthlyLimitText; }
    const std::optional<std::string>& validationError() const { return m_validationError; }
    const std::optional<std::string>& savedNotice() const { return m_savedNotice; }

    void setDailyLimitText(std::string text);
    void setMonthlyLimitText(std::string text);

    // Both fields from the store's caps; clears the validation message only.
    void hydrate(const std::optional<DovuAppBudgetStatus>& budget);
    // Expanding refills the fields from `budget` and drops both messages.
    void toggleExpanded(const std::optional<DovuAppBudgetStatus>& budget);
    // Sends nothing while a budget operation runs or while a field does not read as a cap.
    void saveCaps(bool isSavingBudget, DovuLanguage language, const SaveCaps& save);
    void clearCaps(DovuLanguage language, const ClearCaps& clear);

private:
    DovuBudgetEditorUIState() = default;
    void publish() { m_changed.notify(); }

    platform::ChangeSignal m_changed;
    bool m_isExpanded = false;
    std::string m_dailyLimitText;
    std::string m_monthlyLimitText;
    std::optional<std::string> m_validationError;
    std::optional<std::string> m_savedNotice;
};

} // namespace dovu
