#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsViewState.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountStore.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsUIFormatter.hpp"

#include <cmath>
#include <cstdio>

namespace dovu {

using namespace platform::ui;

DovuCreditsViewState DovuCreditsViewState::of(const DovuCreditsAccountStore& store) {
    DovuCreditsViewState state;
    state.isSignedIn = store.isSignedIn();
    state.profile = store.profile();
    state.isRefreshing = store.isRefreshing();
    state.isSigningIn = store.isSigningIn();
    state.isSavingBudget = store.isSavingBudget();
    state.pendingConnectURL = store.pendingConnectURL();
    state.pendingDeviceSignIn = store.pendingDeviceSignIn();
    state.lastError = store.lastError();
    state.currentAppName = store.currentAppName();
    state.currentAppBudget = store.currentAppBudget();
    state.budgetWarnings = store.budgetWarnings();
    state.healthStatus = store.healthStatus();
    state.channel = store.distributionChannel();
    return state;
}

DovuCreditsActions DovuCreditsActions::forStore(DovuCreditsAccountStore& store) {
    auto weak = store.weak_from_this();
    const auto with = [weak](auto body) {
        return [weak, body](auto&&... arguments) {
            if (auto self = weak.lock()) {
                body(*self, std::forward<decltype(arguments)>(arguments)...);
            }
        };
    };
    DovuCreditsActions actions;
    actions.refresh = with([](DovuCreditsAccountStore& s) { s.refresh(); });
    actions.refreshIfStale = with([](DovuCreditsAccountStore& s) { s.refreshIfStale(300); });
    actions.signOut = with([](DovuCreditsAccountStore& s) { s.signOut(); });
    actions.openTopUpPage = with([](DovuCreditsAccountStore& s, DovuLanguage l) { s.openTopUpPage(l); });
    actions.openBudgetsPage = with([](DovuCreditsAccountStore& s, DovuLanguage l) { s.openBudgetsPage(l); });
    actions.startOneClickSignIn = with([](DovuCreditsAccountStore& s) { s.startOneClickSignIn(); });
    actions.startDeviceSignIn = with([](DovuCreditsAccountStore& s) { s.startDeviceSignIn(); });
    actions.cancelPendingSignIn = with([](DovuCreditsAccountStore& s) { s.cancelPendingSignIn(); });
    actions.saveManualToken = with([](DovuCreditsAccountStore& s, const std::string& code,
                                      std::function<void(bool)> done) { s.saveManualToken(code, std::move(done)); });
    actions.saveAppBudget = with([](DovuCreditsAccountStore& s, std::optional<double> daily,
                                    std::optional<double> monthly, std::function<void(bool)> done) {
        s.saveAppBudget(std::nullopt, daily, monthly, std::nullopt, std::move(done));
    });
    actions.deleteAppBudget = with([](DovuCreditsAccountStore& s, std::function<void(bool)> done) {
        s.deleteAppBudget(std::nullopt, std::move(done));
    });
    actions.openURL = with([](DovuCreditsAccountStore& s, const std::string& url) { s.openPage(url); });
    return actions;
}

namespace DovuCreditsViewParts {

Color healthColor(DovuCreditsHealthStatus status) {
    switch (status) {
    case DovuCreditsHealthStatus::disconnected:
        return DovuGlassTokens::textMuted;
    case DovuCreditsHealthStatus::healthy:
        return DovuGlassTokens::success;
    case DovuCreditsHealthStatus::warning:
        return DovuGlassTokens::warning;
    case DovuCreditsHealthStatus::critical:
        return DovuGlassTokens::danger;
    }
    return DovuGlassTokens::textMuted;
}

double creditsOf(std::int64_t micros, const DovuCreditAccountProfile& profile) {
    const auto unit = profile.creditUnitMicros <= 1 ? std::int64_t{1} : profile.creditUnitMicros;
    return static_cast<double>(micros) / static_cast<double>(unit);
}

std::string balanceText(const DovuCreditAccountProfile& profile, DovuLanguage language) {
    return DovuCreditsUIFormatter::formatCredits(creditsOf(profile.availableMicros, profile), language) + " " +
           dovuText("cr", "kr", std::nullopt, language);
}

std::string dollarText(std::int64_t micros) {
    double dollars = static_cast<double>(micros) / 1'000'000.0;
    if (!std::isfinite(dollars) || dollars < 0) {
        dollars = 0;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "$%.2f", dollars);
    return std::string("≈ ") + buffer;
}

View disabling(const View& control, bool disabled) {
    return control.allowsHitTesting(!disabled).opacity(disabled ? 0.45 : 1);
}

View errorBanner(const std::optional<std::string>& error, double padding) {
    const bool shown = error && !DovuTextTrimming::trimmingWhitespaceAndNewlines(*error).empty();
    return If(shown, [&] {
        return HStack(VAlign::top, Spacing{6},
                      {
                          Symbol("exclamationmark.triangle.fill")
                              .font(Font::system(11))
                              .foreground(DovuGlassTokens::warning)
                              .padding(Edges::top, 1),
                          Text(*error)
                              .font(Font::system(11.5))
                              .foreground(DovuGlassTokens::textPrimary)
                              .fixedSize(Axes::vertical),
                      })
            .padding(padding)
            .frame(Frame::fillWidth(Alignment::leading))
            .background(RoundedRectangle(8).fill(DovuGlassTokens::danger.opacity(0.16)))
            .testId("credits-error");
    });
}

} // namespace DovuCreditsViewParts

} // namespace dovu
