#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsHeaderPill.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

using namespace platform::ui;
namespace parts = DovuCreditsViewParts;

DovuLanguage DovuCreditsHeaderPill::language() const {
    if (uiState) {
        (void)uiState->languageRevision();
    }
    return languageOverride.value_or(DovuLanguage::current());
}

std::string DovuCreditsHeaderPill::pillLabel() const {
    if (state.isConnected()) {
        return parts::balanceText(*state.profile, language());
    }
    return dovuText("Credits", "Kredi", std::nullopt, language());
}

std::string DovuCreditsHeaderPill::tooltipText() const {
    const auto lang = language();
    if (!state.isConnected()) {
        const std::string host = parts::portalHost;
        return dovuText("Connect your " + host + " shared credits wallet", host + " ortak kredi cüzdanınızı bağlayın",
                        std::nullopt, lang);
    }
    std::string text = parts::balanceText(*state.profile, lang) + " · ";
    const auto& email = state.profile->email;
    text += email && !email->empty() ? *email : std::string(parts::portalHost);
    if (!state.budgetWarnings.empty()) {
        text += " — " + state.budgetWarnings.front().message;
    }
    return text;
}

bool DovuCreditsHeaderPill::showsWarningIcon() const {
    if (!state.isSignedIn) {
        return false;
    }
    return (state.profile && state.profile->lowBalance) || !state.budgetWarnings.empty() ||
           state.healthStatus == DovuCreditsHealthStatus::warning ||
           state.healthStatus == DovuCreditsHealthStatus::critical;
}

View DovuCreditsHeaderPill::body() const {
    const auto status = state.healthStatus;
    const Color border = status == DovuCreditsHealthStatus::warning    ? DovuGlassTokens::warning.opacity(0.55)
                         : status == DovuCreditsHealthStatus::critical ? DovuGlassTokens::danger.opacity(0.65)
                                                                       : DovuGlassTokens::borderSubtle;
    const Color iconColour =
        status == DovuCreditsHealthStatus::critical ? DovuGlassTokens::danger : DovuGlassTokens::warning;
    const auto label =
        HStack(Spacing{5},
               {
                   Circle().fill(parts::healthColor(status)).frame(Width{7}, Height{7}).testId("pill-dot"),
                   Text(pillLabel())
                       .font(Font::system(11.5, Weight::semibold, FontDesign::rounded).monospacedDigit())
                       .foreground(DovuGlassTokens::textPrimary),
                   If(showsWarningIcon(),
                      [&] {
                          return Symbol("exclamationmark.triangle.fill")
                              .font(Font::system(10, Weight::semibold))
                              .foreground(iconColour);
                      }),
               })
            .padding(Edges::horizontal, 9)
            .padding(Edges::vertical, 4.5)
            .background(Capsule().fill(DovuGlassTokens::surface2))
            .overlay(Capsule().strokeBorder(border, 1).testId("pill-border"))
            .contentShape(Capsule());
    auto ui = uiState;
    auto refreshIfStale = actions.refreshIfStale;
    auto button = Button(label,
                         [ui] {
                             if (ui) {
                                 ui->setPopoverPresented(!ui->isPopoverPresented());
                             }
                         })
                      .buttonStyle(plainButtonStyle())
                      .fixedSize(Axes::horizontal)
                      .help(tooltipText())
                      .onAppear([refreshIfStale] {
                          if (refreshIfStale) {
                              refreshIfStale();
                          }
                      });
    if (!ui) {
        return button;
    }
    const auto lang = language();
    auto content = popoverContent;
    return button.observing(ui->changed())
        .popover(
            ui->isPopoverPresented(), [ui] { ui->setPopoverPresented(false); },
            [content, lang] { return content ? content(lang) : View(Spacer()); }, Edge::bottom);
}

} // namespace dovu
