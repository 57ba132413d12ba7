#pragma once

#include "Platform/Core/Observation/ChangeSignal.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "ViruVor/Cloud/Distribution/DovuDistributionChannel.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class BackgroundExecutor;
class MainQueue;
} // namespace platform

namespace dovu {

// One running sign-in: cancelled by the store, waited on by the flow's background thread.
class DovuSignInFlow {
public:
    explicit DovuSignInFlow(std::uint64_t generation);

    std::uint64_t generation() const { return m_generation; }
    void cancel();
    bool isCancelled() const;
    // Sleeps up to `duration`; false when the flow was cancelled before or during the wait.
    bool sleepFor(std::chrono::nanoseconds duration);
    const std::shared_ptr<DovuLoopbackCancelSignal>& loopbackSignal() const { return m_loopbackSignal; }

private:
    const std::uint64_t m_generation;
    const std::shared_ptr<DovuLoopbackCancelSignal> m_loopbackSignal;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_cancelled = false; // Guarded by m_mutex.
};

// The observable credits account for the views. Lives on the UI thread: every member is used
// there, the manager's blocking calls run on the background executor and their results come
// back through the main queue. changed() fires after every change of the published state.
class DovuCreditsAccountStore : public std::enable_shared_from_this<DovuCreditsAccountStore> {
public:
    using Clock = std::chrono::system_clock;
    struct Timing {
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
        // The device sign-in's wait between polls; false when the flow was cancelled meanwhile.
        std::function<bool(std::chrono::seconds, DovuSignInFlow&)> sleep =
            [](std::chrono::seconds duration, DovuSignInFlow& flow) { return flow.sleepFor(duration); };
    };

    static std::shared_ptr<DovuCreditsAccountStore> create(std::shared_ptr<DovuCreditsAccountManager> manager,
                                                           platform::MainQueue& mainQueue,
                                                           platform::BackgroundExecutor& executor,
                                                           Timing timing = defaultTiming());
    static Timing defaultTiming() { return Timing{}; }

    // The process-wide store, on DovuCreditsAccountManager::shared(); a program installs it once
    // at start with its UI queue and executor.
    static DovuCreditsAccountStore& installShared(platform::MainQueue& mainQueue,
                                                  platform::BackgroundExecutor& executor);
    static DovuCreditsAccountStore* shared();

    platform::ChangeSignal& changed() { return m_changed; }
    DovuCreditsAccountManager& manager() { return *m_manager; }

    // Published state.
    bool isSignedIn() const { return m_isSignedIn; }
    const std::optional<DovuCreditAccountProfile>& profile() const { return m_profile; }
    const std::vector<DovuGatewayAIProvider>& activeAIProviders() const { return m_activeAIProviders; }
    bool isRefreshing() const { return m_isRefreshing; }
    bool isSigningIn() const { return m_isSigningIn; }
    bool isSavingBudget() const { return m_isSavingBudget; }
    const std::optional<std::string>& pendingConnectURL() const { return m_pendingConnectURL; }
    const std::optional<DovuDeviceSignInStart>& pendingDeviceSignIn() const { return m_pendingDeviceSignIn; }
    const std::optional<Clock::time_point>& lastSyncedAt() const { return m_lastSyncedAt; }
    const std::optional<std::string>& lastError() const { return m_lastError; }
    // The budget editor marks its own cap save.
    void setSavingBudget(bool saving);

    // Derived, computed on every read.
    std::string currentAppName() const;
    std::optional<DovuAppBudgetStatus> currentAppBudget() const;
    std::vector<DovuBudgetWarning> budgetWarnings() const;
    DovuCreditsHealthStatus healthStatus() const;
    bool hasWarningOrAlert() const;
    DovuDistributionChannel distributionChannel() const { return DovuDistributionChannel::current(); }
    bool allowsExternalPortalLinks() const { return distributionChannel() != DovuDistributionChannel::appStore; }

    // Operations; `done` runs on the UI thread when the operation has finished.
    void refresh(std::function<void()> done = {});
    void refreshIfStale(double maxAgeSeconds, std::function<void()> done = {});
    void saveAppBudget(std::optional<std::string> app, std::optional<double> dailyLimitCredits,
                       std::optional<double> monthlyLimitCredits, std::optional<double> lowBalanceThresholdCredits,
                       std::function<void(bool saved)> done = {});
    void deleteAppBudget(std::optional<std::string> app, std::function<void(bool removed)> done = {});
    // The pasted token is tried against the gateway before it replaces the saved one.
    void saveManualToken(const std::string& token, std::function<void(bool signedIn)> done = {});
    void signOut(std::function<void()> done = {});
    void openBudgetsPage(DovuLanguage language);
    void openTopUpPage(DovuLanguage language);
    // Opens `url` (https, or http to this machine) in the default browser off the UI thread; a
    // desktop that refuses it sets lastError.
    void openPage(const std::optional<std::string>& url);
    void applyLiveBillingBalance(std::optional<double> availableUSD, std::optional<double> creditsAvailable);
    // The same from any thread: the figures are applied on the UI thread.
    void postLiveBillingBalance(std::optional<double> availableUSD, std::optional<double> creditsAvailable);

    // Sign-in flows; at most one runs, every start cancels the previous one.
    void startOneClickSignIn();
    void startDeviceSignIn();
    void cancelPendingSignIn();
    const std::shared_ptr<DovuSignInFlow>& activeSignInFlow() const { return m_activeSignInFlow; }

private:
    DovuCreditsAccountStore(std::shared_ptr<DovuCreditsAccountManager> manager, platform::MainQueue& mainQueue,
                            platform::BackgroundExecutor& executor, Timing timing);

    template <typename Result>
    void inBackground(std::function<Result(DovuCreditsAccountManager&)> work,
                      std::function<void(DovuCreditsAccountStore&, Result)> then);
    void onMain(std::function<void(DovuCreditsAccountStore&)> step);
    std::shared_ptr<DovuSignInFlow> beginSignIn();
    bool isCurrent(const DovuSignInFlow& flow) const;
    void endSignIn(const DovuSignInFlow& flow);
    std::string portalBase() const;
    void budgetOperation(std::function<DovuCreditsResult<void>(DovuCreditsAccountManager&, const std::string&)> call,
                         const std::optional<std::string>& app, std::function<void(bool)> done);
    void runDeviceFlow(const std::shared_ptr<DovuSignInFlow>& flow, const std::string& clientName);
    void publish();

    std::shared_ptr<DovuCreditsAccountManager> m_manager;
    platform::MainQueue& m_mainQueue;
    platform::BackgroundExecutor& m_executor;
    Timing m_timing;
    platform::ChangeSignal m_changed;

    bool m_isSignedIn = false;
    std::optional<DovuCreditAccountProfile> m_profile;
    std::vector<DovuGatewayAIProvider> m_activeAIProviders;
    bool m_isRefreshing = false;
    bool m_isSigningIn = false;
    bool m_isSavingBudget = false;
    std::optional<std::string> m_pendingConnectURL;
    std::optional<DovuDeviceSignInStart> m_pendingDeviceSignIn;
    std::optional<Clock::time_point> m_lastSyncedAt;
    std::optional<std::string> m_lastError;
    std::shared_ptr<DovuSignInFlow> m_activeSignInFlow;
    std::uint64_t m_nextSignInGeneration = 1;
};

} // namespace dovu
