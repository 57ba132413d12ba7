#include "ViruVor/UI/Feedback/DovuFeedbackButton.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

using namespace platform::ui;

std::string DovuFeedbackButton::tooltip() const {
    return dovuText("Listening to you — Report a bug or share an idea",
                    "Sizi dinliyoruz — Hata bildir veya fikir paylaş", std::nullopt, language);
}

std::string DovuFeedbackButton::title() const {
    return dovuText("Send Feedback & Ideas", "Geri Bildirim & Fikir Gönder", std::nullopt, language);
}

void DovuFeedbackButton::open() const {
    DovuFeedbackService::openInBrowser(appName, version, kind, language, baseURL, opener);
}

View DovuFeedbackButton::body() const {
    auto action = [button = *this] { button.open(); };
    if (style == DovuFeedbackButtonStyle::labeledPill) {
        const View label = HStack(VAlign::center, Spacing{5}, {Symbol(symbol), Text(title()).lineLimit(1)})
                               .font(Font::system(10, Weight::medium));
        return Button(label, std::move(action))
            .buttonStyle(DovuGlassButtonStyle(false))
            .fixedSize()
            .help(tooltip())
            .testId("feedbackButton");
    }
    const View capsule = Symbol(symbol)
                             .font(Font::system(10, Weight::semibold))
                             .foreground(DovuGlassTokens::textSecondary)
                             .padding(Edges::horizontal, 6.5)
                             .padding(Edges::vertical, 3)
                             .background(ZStack({
                                 Capsule().fill(DovuGlassTokens::surface2),
                                 Capsule().strokeBorder(DovuGlassTokens::borderSubtle, 1),
                             }));
    return Button(capsule, std::move(action))
        .buttonStyle(plainButtonStyle())
        .fixedSize()
        .help(tooltip())
        .accessibilityLabel(tooltip())
        .testId("feedbackButton");
}

} // namespace dovu
