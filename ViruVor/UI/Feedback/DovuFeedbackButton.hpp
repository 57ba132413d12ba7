#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"

#include <optional>
#include <string>

namespace dovu {

enum class DovuFeedbackButtonStyle { compactIcon, labeledPill };

// Opens the maker's web feedback form for the app showing it; holds no state.
struct DovuFeedbackButton {
    std::string appName;
    DovuAppVersion version;
    DovuFeedbackKind kind = DovuFeedbackKind::feature;
    DovuLanguage language = DovuLanguage::en;
    DovuFeedbackButtonStyle style = DovuFeedbackButtonStyle::compactIcon;
    std::optional<std::string> baseURL;
    DovuFeedbackService::BrowserOpener opener = DovuFeedbackService::desktopBrowser();

    static constexpr const char* symbol = "bubble.left.and.exclamationmark.bubble.right";

    std::string tooltip() const;
    std::string title() const;
    void open() const;
    platform::ui::View body() const;
};

} // namespace dovu
