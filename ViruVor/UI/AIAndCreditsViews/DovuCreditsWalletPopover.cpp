#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsWalletPopover.hpp"

#include "Platform/UI/Controls/ProgressView.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuFlowLayout.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuColor.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuAppBudgetEditorBlock.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuAppBudgetSummaryBlock.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthBlock.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsUIFormatter.hpp"

namespace dovu {

using namespace platform::ui;
namespace parts = DovuCreditsViewParts;

namespace {

std::function<void()> withLanguage(const std::function<void(DovuLanguage)>& action, DovuLanguage language) {
    return [action, language] {
        if (action) {
            action(language);
        }
    };
}

std::function<void()> guarded(const std::function<void()>& action) {
    return [action] {
        if (action) {
            action();
        }
    };
}

View divider() {
    return Rectangle().fill(DovuGlassTokens::borderSubtle).frame(Height{1});
}

} // namespace

DovuLanguage DovuCreditsWalletPopover::language() const {
    if (uiState) {
        (void)uiState->languageRevision();
    }
    return languageOverride.value_or(DovuLanguage::current());
}

View DovuCreditsWalletPopover::body() const {
    const auto lang = language();
    const auto t = [lang](const std::string& en, const std::string& tr) {
        return dovuText(en, tr, std::nullopt, lang);
    };
    const bool refreshing = state.isRefreshing;
    const bool portalLinks = state.channel != DovuDistributionChannel::appStore;
    std::vector<View> sections;
    sections.push_back(
        HStack(Spacing{8},
               {
                   Circle().fill(parts::healthColor(state.healthStatus)).frame(Width{8}, Height{8}),
                   Text(t("Ruvazevu Credits", "Ruvazevu Kredisi"))
                       .font(Font::system(13.5, Weight::bold))
                       .foreground(DovuGlassTokens::textPrimary),
                   Spacer(),
                   parts::disabling(Button(If(
                                               refreshing, [] { return ProgressView(std::nullopt, ControlSize::mini); },
                                               [] {
                                                   return Symbol("arrow.clockwise")
                                                       .font(Font::system(12, Weight::semibold))
                                                       .foreground(DovuGlassTokens::textSecondary);
                                               }),
                                           guarded(actions.refresh))
                                        .buttonStyle(plainButtonStyle())
                                        .help(t("Refresh", "Yenile")),
                                    refreshing),
               }));
    const DovuCreditsAuthBlock signIn{state, actions, uiState->signIn, accentColor, lang, true};
    if (state.isConnected()) {
        const auto& profile = *state.profile;
        const bool hasEmail = profile.email && !profile.email->empty();
        const bool held = profile.heldMicros >= 1;
        sections.push_back(
            VStack(HAlign::leading, Spacing{4},
                   {
                       HStack(VAlign::firstTextBaseline, Spacing{8},
                              {
                                  Text(parts::balanceText(profile, lang))
                                      .font(Font::system(22, Weight::bold, FontDesign::rounded).monospacedDigit())
                                      .foreground(DovuGlassTokens::textPrimary),
                                  Text(parts::dollarText(profile.availableMicros))
                                      .font(Font::system(11.5).monospacedDigit())
                                      .foreground(DovuGlassTokens::textSecondary),
                                  Spacer(),
                              }),
                       HStack(Spacing{6},
                              {
                                  If(hasEmail,
                                     [&] {
                                         return Text(*profile.email)
                                             .font(Font::system(11.5))
                                             .foreground(DovuGlassTokens::textSecondary)
                                             .lineLimit(1)
                                             .truncation(TruncationMode::middle);
                                     }),
                                  If(held,
                                     [&] {
                                         return Text("· " + t("Held", "Bloke") + ": " +
                                                     DovuCreditsUIFormatter::formatCredits(
                                                         parts::creditsOf(profile.heldMicros, profile), lang))
                                             .font(Font::system(10.5).monospacedDigit())
                                             .foreground(DovuGlassTokens::textMuted);
                                     }),
                              }),
                   })
                .padding(10)
                .frame(Frame::fillWidth(Alignment::leading))
                .background(RoundedRectangle(10).fill(DovuGlassTokens::surface1))
                .overlay(RoundedRectangle(10).strokeBorder(DovuGlassTokens::borderSubtle, 1)));
        sections.push_back(
            DovuAppBudgetSummaryBlock{state.currentAppName, state.currentAppBudget, state.budgetWarnings, lang}.body());
        sections.push_back(divider());
        sections.push_back(DovuAppBudgetEditorBlock{state, actions, uiState->budgetEditor, lang}.body());
        sections.push_back(divider());
        std::vector<View> buttons;
        buttons.push_back(Button(Text(t("Top Up ↗", "Kredi Yükle ↗")), withLanguage(actions.openTopUpPage, lang))
                              .buttonStyle(DovuPrimaryButtonStyle()));
        if (portalLinks) {
            buttons.push_back(
                Button(Text(t("Manage in Portal ↗", "Portalda Yönet ↗")), withLanguage(actions.openBudgetsPage, lang))
                    .buttonStyle(DovuGlassButtonStyle(false)));
        }
        buttons.push_back(parts::disabling(
            Button(Text(t("Refresh", "Yenile")), guarded(actions.refresh)).buttonStyle(DovuGlassButtonStyle(false)),
            refreshing));
        buttons.push_back(
            Button(Text(t("Sign Out", "Çıkış")), guarded(actions.signOut)).buttonStyle(DovuGlassButtonStyle(false)));
        sections.push_back(CustomLayout(std::make_shared<DovuFlowLayout>(7, 7), std::move(buttons)));
        sections.push_back(signIn.body());
    } else {
        sections.push_back(Text(t("Connect your Ruvazevu account once to share AI credits and per-app spending "
                                  "limits across all your devices.",
                                  "Tek seferde Ruvazevu hesabınızı bağlayarak tüm cihazlarınızda ortak AI kredisi ve "
                                  "uygulama bazlı harcama limiti kullanın."))
                               .font(Font::system(11.5))
                               .foreground(DovuGlassTokens::textSecondary)
                               .fixedSize(Axes::vertical));
        sections.push_back(signIn.body());
        if (portalLinks) {
            sections.push_back(divider());
            sections.push_back(
                CustomLayout(std::make_shared<DovuFlowLayout>(7, 7),
                             {
                                 Button(Text(t("Top Up ↗", "Kredi Yükle ↗")), withLanguage(actions.openTopUpPage, lang))
                                     .buttonStyle(DovuGlassButtonStyle(false)),
                                 Button(Text(t("Manage in Portal ↗", "Portalda Yönet ↗")),
                                        withLanguage(actions.openBudgetsPage, lang))
                                     .buttonStyle(DovuGlassButtonStyle(false)),
                             }));
        }
    }
    sections.push_back(parts::errorBanner(state.lastError, 8));
    auto refreshIfStale = actions.refreshIfStale;
    return VStack(HAlign::leading, Spacing{12}, std::move(sections))
        .padding(14)
        .frame(Width{width})
        .background(Rectangle().fill(Color::rgb8(18, 21, 40, 0.97)))
        .colorScheme(ColorScheme::dark)
        .observing(uiState->changed())
        .onAppear(guarded(refreshIfStale));
}

} // namespace dovu
