#include "ViruVor/Cloud/Feedback/DovuFeedbackKind.hpp"

#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

std::string_view rawValue(DovuFeedbackKind kind) {
    switch (kind) {
    case DovuFeedbackKind::bug:
        return "bug";
    case DovuFeedbackKind::feature:
        return "feature";
    case DovuFeedbackKind::newApp:
        return "new_app";
    case DovuFeedbackKind::general:
        return "general";
    }
    return "";
}

std::optional<DovuFeedbackKind> feedbackKindFromRawValue(std::string_view raw) {
    for (const DovuFeedbackKind kind : allFeedbackKinds) {
        if (rawValue(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string_view symbolName(DovuFeedbackKind kind) {
    switch (kind) {
    case DovuFeedbackKind::bug:
        return "ladybug.fill";
    case DovuFeedbackKind::feature:
        return "sparkles";
    case DovuFeedbackKind::newApp:
        return "lightbulb.fill";
    case DovuFeedbackKind::general:
        return "bubble.left.and.bubble.right.fill";
    }
    return "";
}

std::string title(DovuFeedbackKind kind, DovuLanguage language) {
    switch (kind) {
    case DovuFeedbackKind::bug:
        return dovuText("Bug Report", "Hata Bildirimi", std::nullopt, language);
    case DovuFeedbackKind::feature:
        return dovuText("Feature & Improvement", "Özellik & İyileştirme", std::nullopt, language);
    case DovuFeedbackKind::newApp:
        return dovuText("New App Idea", "Yeni Program Fikri", std::nullopt, language);
    case DovuFeedbackKind::general:
        return dovuText("General Feedback", "Genel Görüş", std::nullopt, language);
    }
    return {};
}

} // namespace dovu
