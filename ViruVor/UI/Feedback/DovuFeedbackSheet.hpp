#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"
#include "ViruVor/UI/Feedback/DovuFeedbackSheetState.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dovu {

// The in-app feedback composer: kind, contact, text and screenshots sent to the maker's
// feedback endpoint, then the server's receipt. Its state belongs to the view's placement.
struct DovuFeedbackSheet {
    std::string appName;
    DovuAppVersion version;
    DovuProductPalette palette;
    DovuLanguage language = DovuLanguage::en;
    std::optional<std::string> baseURL;
    // Close button, Escape and the receipt's "Done"; none leaves all three out.
    std::function<void()> onClose;
    std::shared_ptr<DovuFeedbackSheetServices> services;

    platform::ui::View body() const;
    // The content for one state object, for hosts and tests that hold the state themselves.
    platform::ui::View content(const std::shared_ptr<DovuFeedbackSheetState>& state) const;

private:
    DovuFeedbackSheetContext context() const { return {appName, version, language, baseURL}; }
    std::string text(const char* en, const char* tr) const;
    platform::ui::View header() const;
    platform::ui::View form(const std::shared_ptr<DovuFeedbackSheetState>& state) const;
    platform::ui::View kindCard(const std::shared_ptr<DovuFeedbackSheetState>& state) const;
    platform::ui::View fieldsCard(const std::shared_ptr<DovuFeedbackSheetState>& state) const;
    platform::ui::View screenshotsCard(const std::shared_ptr<DovuFeedbackSheetState>& state) const;
    platform::ui::View actionRow(const std::shared_ptr<DovuFeedbackSheetState>& state) const;
    platform::ui::View receiptCard(const std::shared_ptr<DovuFeedbackSheetState>& state) const;
};

} // namespace dovu
