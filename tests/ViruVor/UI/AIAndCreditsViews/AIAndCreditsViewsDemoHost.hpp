#pragma once

#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsViewState.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <string>
#include <vector>

namespace dovu::testing {

// Stands in for the account store: fixed states for the views and a log of what they asked.
struct CreditsDemoHost {
    platform::ManualMainQueue mainQueue;
    std::vector<std::string> calls;

    DovuCreditsActions actions() {
        DovuCreditsActions actions;
        actions.refresh = [this] { calls.push_back("refresh"); };
        actions.refreshIfStale = [this] { calls.push_back("refreshIfStale"); };
        actions.signOut = [this] { calls.push_back("signOut"); };
        actions.openTopUpPage = [this](DovuLanguage l) { calls.push_back("topUp:" + std::string(l.rawValue())); };
        actions.openBudgetsPage = [this](DovuLanguage l) { calls.push_back("budgets:" + std::string(l.rawValue())); };
        actions.startOneClickSignIn = [this] { calls.push_back("browserSignIn"); };
        actions.startDeviceSignIn = [this] { calls.push_back("deviceSignIn"); };
        actions.cancelPendingSignIn = [this] { calls.push_back("cancel"); };
        return actions;
    }

    static DovuCreditsViewState signedOut() { return {}; }

    static DovuCreditsViewState connected() {
        DovuCreditsViewState state;
        state.isSignedIn = true;
        DovuCreditAccountProfile profile;
        profile.email = "ada@example.com";
        profile.availableMicros = 12'500'000;
        profile.heldMicros = 250'000;
        profile.creditUnitMicros = 1'000'000;
        state.profile = profile;
        state.currentAppName = "Notes";
        DovuAppBudgetStatus budget;
        budget.app = "Notes";
        budget.dailyLimitCredits = 10;
        budget.spentTodayCredits = 3.5;
        budget.spentMonthCredits = 2.25;
        state.currentAppBudget = budget;
        state.healthStatus = DovuCreditsHealthStatus::healthy;
        return state;
    }
};

inline const platform::ui::test::FakeTextSystem& fakeText() {
    static const platform::ui::test::FakeTextSystem text;
    return text;
}

inline platform::ui::LayoutTree laidOut(const platform::ui::View& view, platform::Size size = {420, 1400}) {
    return platform::ui::layout(view, size, fakeText());
}

} // namespace dovu::testing
