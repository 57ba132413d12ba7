#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsRecords.hpp"
#include "ViruVor/Cloud/Distribution/DovuDistributionChannel.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

class DovuCreditsAccountStore;

// What the credits views show of the account store at one moment.
struct DovuCreditsViewState {
    bool isSignedIn = false;
    std::optional<DovuCreditAccountProfile> profile;
    bool isRefreshing = false;
    bool isSigningIn = false;
    bool isSavingBudget = false;
    std::optional<std::string> pendingConnectURL;
    std::optional<DovuDeviceSignInStart> pendingDeviceSignIn;
    std::optional<std::string> lastError;
    std::string currentAppName;
    std::optional<DovuAppBudgetStatus> currentAppBudget;
    std::vector<DovuBudgetWarning> budgetWarnings;
    DovuCreditsHealthStatus healthStatus = DovuCreditsHealthStatus::disconnected;
    DovuDistributionChannel channel = DovuDistributionChannel::directWeb;

    bool isConnected() const { return isSignedIn && profile.has_value(); }
    static DovuCreditsViewState of(const DovuCreditsAccountStore& store);
};

// What the credits views ask of the account store; every member may be empty in a demo.
struct DovuCreditsActions {
    std::function<void()> refresh;
    // Refreshes when the account data are older than five minutes.
    std::function<void()> refreshIfStale;
    std::function<void()> signOut;
    std::function<void(DovuLanguage)> openTopUpPage;
    std::function<void(DovuLanguage)> openBudgetsPage;
    std::function<void()> startOneClickSignIn;
    std::function<void()> startDeviceSignIn;
    std::function<void()> cancelPendingSignIn;
    std::function<void(const std::string&, std::function<void(bool)>)> saveManualToken;
    std::function<void(std::optional<double>, std::optional<double>, std::function<void(bool)>)> saveAppBudget;
    std::function<void(std::function<void(bool)>)> deleteAppBudget;
    std::function<void(const std::string&)> copyText;
    std::function<void(const std::string&)> openURL;

    static DovuCreditsActions forStore(DovuCreditsAccountStore& store);
};

// Pieces shared by the credits views.
namespace DovuCreditsViewParts {
// Host part of the account portal's address, shown in tooltips and placeholders.
inline constexpr const char* portalHost = "ruvazevu.com";
inline constexpr const char* connectionCodePrefix = "rvz_";

platform::ui::Color healthColor(DovuCreditsHealthStatus status);
// Available credits with the unit word, e.g. "12.5 cr".
std::string balanceText(const DovuCreditAccountProfile& profile, DovuLanguage language);
double creditsOf(std::int64_t micros, const DovuCreditAccountProfile& profile);
// "≈ $12.35"; negative or non-finite amounts as $0.00.
std::string dollarText(std::int64_t micros);
// A control that takes no clicks and shows dimmed while `disabled`.
platform::ui::View disabling(const platform::ui::View& control, bool disabled);
// The red banner of the store's last error; nothing for a blank one.
platform::ui::View errorBanner(const std::optional<std::string>& error, double padding);
} // namespace DovuCreditsViewParts

} // namespace dovu
