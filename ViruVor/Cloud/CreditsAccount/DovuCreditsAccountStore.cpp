#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountStore.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/MainQueue.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuLoopbackHTTP.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dovu {
namespace {

std::string trimmedText(std::string_view text) {
    return std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(text));
}

bool isOpenable(const std::string& url) {
    const auto parsed = platform::Url::parse(url);
    return parsed && parsed->isSecureOrLoopback();
}

std::string expiredText() {
    return dovuText("Device approval code expired.", "Onay kodunun süresi doldu.");
}

std::shared_ptr<DovuCreditsAccountStore>& sharedStore() {
    static std::shared_ptr<DovuCreditsAccountStore> store;
    return store;
}

} // namespace

DovuSignInFlow::DovuSignInFlow(std::uint64_t generation)
    : m_generation(generation), m_loopbackSignal(std::make_shared<DovuLoopbackCancelSignal>()) {}

void DovuSignInFlow::cancel() {
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_wake.notify_all();
    m_loopbackSignal->cancel();
}

bool DovuSignInFlow::isCancelled() const {
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

bool DovuSignInFlow::sleepFor(std::chrono::nanoseconds duration) {
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, duration, [this] { return m_cancelled; });
}

DovuCreditsAccountStore::DovuCreditsAccountStore(std::shared_ptr<DovuCreditsAccountManager> manager,
                                                 platform::MainQueue& mainQueue, platform::BackgroundExecutor& executor,
                                                 Timing timing)
    : m_manager(std::move(manager)), m_mainQueue(mainQueue), m_executor(executor), m_timing(std::move(timing)) {}

std::shared_ptr<DovuCreditsAccountStore>
DovuCreditsAccountStore::create(std::shared_ptr<DovuCreditsAccountManager> manager, platform::MainQueue& mainQueue,
                                platform::BackgroundExecutor& executor, Timing timing) {
    return std::shared_ptr<DovuCreditsAccountStore>(
        new DovuCreditsAccountStore(std::move(manager), mainQueue, executor, std::move(timing)));
}

DovuCreditsAccountStore& DovuCreditsAccountStore::installShared(platform::MainQueue& mainQueue,
                                                                platform::BackgroundExecutor& executor) {
    auto& store = sharedStore();
    if (!store) {
        // The shared manager lives for the process; the store only borrows it.
        std::shared_ptr<DovuCreditsAccountManager> manager(&DovuCreditsAccountManager::shared(),
                                                           [](DovuCreditsAccountManager*) {});
        store = create(std::move(manager), mainQueue, executor);
    }
    return *store;
}

DovuCreditsAccountStore* DovuCreditsAccountStore::shared() {
    return sharedStore().get();
}

void DovuCreditsAccountStore::publish() {
    m_changed.notify();
}

void DovuCreditsAccountStore::setSavingBudget(bool saving) {
    m_isSavingBudget = saving;
    publish();
}

template <typename Result>
void DovuCreditsAccountStore::inBackground(std::function<Result(DovuCreditsAccountManager&)> work,
                                           std::function<void(DovuCreditsAccountStore&, Result)> then) {
    m_executor.post([weak = weak_from_this(), manager = m_manager, work = std::move(work), then = std::move(then),
                     &queue = m_mainQueue] {
        auto result = std::make_shared<Result>(work(*manager));
        queue.post([weak, then, result] {
            if (auto self = weak.lock()) {
                then(*self, std::move(*result));
            }
        });
    });
}

void DovuCreditsAccountStore::onMain(std::function<void(DovuCreditsAccountStore&)> step) {
    m_mainQueue.post([weak = weak_from_this(), step = std::move(step)] {
        if (auto self = weak.lock()) {
            step(*self);
        }
    });
}

std::string DovuCreditsAccountStore::currentAppName() const {
    if (m_profile && m_profile->currentAppBudget && !m_profile->currentAppBudget->app.empty()) {
        return m_profile->currentAppBudget->app;
    }
    return m_manager->context().appName;
}

std::optional<DovuAppBudgetStatus> DovuCreditsAccountStore::currentAppBudget() const {
    if (!m_profile) {
        return std::nullopt;
    }
    if (m_profile->currentAppBudget) {
        return m_profile->currentAppBudget;
    }
    if (m_profile->appBudgets) {
        const auto name = lowercasedAscii(m_manager->context().appName);
        for (const auto& budget : *m_profile->appBudgets) {
            if (lowercasedAscii(budget.app) == name) {
                return budget;
            }
        }
    }
    return std::nullopt;
}

std::vector<DovuBudgetWarning> DovuCreditsAccountStore::budgetWarnings() const {
    if (!m_profile || !m_profile->budgetWarnings) {
        return {};
    }
    return *m_profile->budgetWarnings;
}

DovuCreditsHealthStatus DovuCreditsAccountStore::healthStatus() const {
    if (!m_isSignedIn || !m_profile) {
        return DovuCreditsHealthStatus::disconnected;
    }
    const auto budget = currentAppBudget();
    const auto warnings = budgetWarnings();
    if (m_profile->availableMicros <= 0 || (budget && budget->exceeded) ||
        std::ranges::any_of(warnings, [](const DovuBudgetWarning& warning) { return warning.isCritical(); })) {
        return DovuCreditsHealthStatus::critical;
    }
    if (budget) {
        const auto daily = budget->effectiveDailyRatio();
        const auto monthly = budget->effectiveMonthlyRatio();
        if ((daily && *daily >= 0.8) || budget->nearLimit || m_profile->lowBalance || (monthly && *monthly >= 0.8)) {
            return DovuCreditsHealthStatus::warning;
        }
    } else if (m_profile->lowBalance) {
        return DovuCreditsHealthStatus::warning;
    }
    return warnings.empty() ? DovuCreditsHealthStatus::healthy : DovuCreditsHealthStatus::warning;
}

bool DovuCreditsAccountStore::hasWarningOrAlert() const {
    const auto status = healthStatus();
    return status == DovuCreditsHealthStatus::warning || status == DovuCreditsHealthStatus::critical;
}

void DovuCreditsAccountStore::refresh(std::function<void()> done) {
    if (m_isRefreshing) {
        if (done) {
            done();
        }
        return;
    }
    m_isRefreshing = true;
    publish();

    struct Outcome {
        bool hadToken = false;
        std::optional<DovuCreditsResult<DovuCreditAccountProfile>> profile;
        std::optional<DovuCreditsResult<DovuGatewayAIModelsResponse>> providers;
    };
    inBackground<Outcome>(
        [](DovuCreditsAccountManager& manager) {
            Outcome outcome;
            outcome.hadToken = manager.savedToken().has_value();
            if (outcome.hadToken) {
                outcome.profile = manager.fetchProfile();
                if (*outcome.profile) {
                    outcome.providers = manager.fetchAvailableAIProviders();
                }
            }
            return outcome;
        },
        [done](DovuCreditsAccountStore& store, Outcome outcome) {
            if (!outcome.hadToken) {
                store.m_isSignedIn = false;
                store.m_profile.reset();
                store.m_activeAIProviders.clear();
                store.m_lastSyncedAt = store.m_timing.now();
                store.m_lastError.reset();
            } else if (*outcome.profile) {
                store.m_profile = outcome.profile->value();
                store.m_isSignedIn = true;
                store.m_lastSyncedAt = store.m_timing.now();
                store.m_lastError.reset();
                if (outcome.providers && *outcome.providers) {
                    store.m_activeAIProviders = outcome.providers->value().providers;
                }
            } else {
                const auto& failure = outcome.profile->error();
                if (failure.is(DovuCreditsError::Kind::unauthorized)) {
                    store.m_isSignedIn = false;
                    store.m_profile.reset();
                }
                store.m_lastError = failure.localizedDescription();
            }
            store.m_isRefreshing = false;
            store.publish();
            if (done) {
                done();
            }
        });
}

void DovuCreditsAccountStore::refreshIfStale(double maxAgeSeconds, std::function<void()> done) {
    const auto finish = [&done] {
        if (done) {
            done();
        }
    };
    if (m_isRefreshing) {
        return finish();
    }
    if (!m_lastSyncedAt || std::chrono::duration<double>(m_timing.now() - *m_lastSyncedAt).count() >= maxAgeSeconds) {
        return refresh(std::move(done));
    }
    const bool signedIn = m_isSignedIn;
    inBackground<bool>([](DovuCreditsAccountManager& manager) { return manager.savedToken().has_value(); },
                       [signedIn, done](DovuCreditsAccountStore& store, bool hasToken) {
                           if (hasToken != signedIn) {
                               return store.refresh(done);
                           }
                           if (done) {
                               done();
                           }
                       });
}

void DovuCreditsAccountStore::budgetOperation(
    std::function<DovuCreditsResult<void>(DovuCreditsAccountManager&, const std::string&)> call,
    const std::optional<std::string>& app, std::function<void(bool)> done) {
    if (m_isSavingBudget) {
        if (done) {
            done(false);
        }
        return;
    }
    m_isSavingBudget = true;
    publish();
    auto identifier = trimmedText(app.value_or(""));
    if (identifier.empty()) {
        identifier = currentAppName();
    }
    inBackground<DovuCreditsResult<void>>(
        [call, identifier](DovuCreditsAccountManager& manager) { return call(manager, identifier); },
        [done](DovuCreditsAccountStore& store, DovuCreditsResult<void> result) {
            if (!result) {
                store.m_lastError = result.error().localizedDescription();
                store.m_isSavingBudget = false;
                store.publish();
                if (done) {
                    done(false);
                }
                return;
            }
            store.m_lastError.reset();
            store.publish();
            store.refresh([weak = store.weak_from_this(), done] {
                if (auto self = weak.lock()) {
                    self->m_isSavingBudget = false;
                    self->publish();
                }
                if (done) {
                    done(true);
                }
            });
        });
}

void DovuCreditsAccountStore::saveAppBudget(std::optional<std::string> app, std::optional<double> dailyLimitCredits,
                                            std::optional<double> monthlyLimitCredits,
                                            std::optional<double> lowBalanceThresholdCredits,
                                            std::function<void(bool)> done) {
    budgetOperation(
        [=](DovuCreditsAccountManager& manager, const std::string& identifier) -> DovuCreditsResult<void> {
            auto result =
                manager.saveAppBudget(identifier, dailyLimitCredits, monthlyLimitCredits, lowBalanceThresholdCredits);
            if (!result) {
                return result.error();
            }
            return {};
        },
        app, std::move(done));
}

void DovuCreditsAccountStore::deleteAppBudget(std::optional<std::string> app, std::function<void(bool)> done) {
    budgetOperation([](DovuCreditsAccountManager& manager,
                       const std::string& identifier) { return manager.deleteAppBudget(identifier); },
                    app, std::move(done));
}

void DovuCreditsAccountStore::saveManualToken(const std::string& token, std::function<void(bool)> done) {
    const auto trimmed = trimmedText(token);
    if (trimmed.empty()) {
        m_lastError =
            dovuText("Please paste a valid Ruvazevu token.", "Lütfen geçerli bir Ruvazevu jetonu yapıştırın.");
        publish();
        if (done) {
            done(false);
        }
        return;
    }
    cancelPendingSignIn();
    struct Outcome {
        std::optional<DovuCreditsFailure> rejected;
        platform::Result<void> saved;
    };
    inBackground<Outcome>(
        [trimmed](DovuCreditsAccountManager& manager) {
            Outcome outcome;
            if (auto profile = manager.fetchProfile(trimmed); !profile) {
                outcome.rejected = profile.error();
            } else {
                outcome.saved = manager.saveToken(trimmed);
            }
            return outcome;
        },
        [done](DovuCreditsAccountStore& store, Outcome outcome) {
            const auto fail = [&](std::string text) {
                store.m_lastError = std::move(text);
                store.publish();
                if (done) {
                    done(false);
                }
            };
            if (outcome.rejected) {
                return fail(outcome.rejected->localizedDescription());
            }
            if (!outcome.saved) {
                return fail(outcome.saved.error().message);
            }
            store.refresh([weak = store.weak_from_this(), done] {
                auto self = weak.lock();
                if (done) {
                    done(self && self->m_isSignedIn);
                }
            });
        });
}

void DovuCreditsAccountStore::signOut(std::function<void()> done) {
    cancelPendingSignIn();
    inBackground<bool>(
        [](DovuCreditsAccountManager& manager) {
            manager.signOut();
            return true;
        },
        [done](DovuCreditsAccountStore& store, bool) {
            store.m_isSignedIn = false;
            store.m_profile.reset();
            store.m_activeAIProviders.clear();
            store.m_lastSyncedAt = store.m_timing.now();
            store.m_lastError.reset();
            store.publish();
            if (done) {
                done();
            }
        });
}

std::string DovuCreditsAccountStore::portalBase() const {
    // A portal address from the gateway is used only when pages can be opened from it safely.
    if (m_profile && isOpenable(m_profile->portalUrl)) {
        return m_profile->portalUrl;
    }
    return DovuCreditsAccountManager::defaultPortalURL;
}

void DovuCreditsAccountStore::openPage(const std::optional<std::string>& url) {
    if (!url || !isOpenable(*url) || !m_manager->context().openURL) {
        return;
    }
    // The desktop's opener may take seconds; the UI thread hears back only when it refused.
    inBackground<bool>([page = *url](DovuCreditsAccountManager& manager) { return manager.context().openURL(page); },
                       [](DovuCreditsAccountStore& store, bool opened) {
                           if (!opened) {
                               store.m_lastError = dovuText("The browser could not be opened.", "Tarayıcı açılamadı.");
                               store.publish();
                           }
                       });
}

void DovuCreditsAccountStore::openBudgetsPage(DovuLanguage language) {
    if (DovuDistributionChannel::current() == DovuDistributionChannel::appStore) {
        return;
    }
    openPage(DovuCreditsAccountManager::budgetsURL(portalBase(), language));
}

void DovuCreditsAccountStore::openTopUpPage(DovuLanguage language) {
    openPage(DovuCreditsAccountManager::topUpURL(portalBase(), language));
}

void DovuCreditsAccountStore::applyLiveBillingBalance(std::optional<double> availableUSD,
                                                      std::optional<double> creditsAvailable) {
    if (availableUSD && !std::isfinite(*availableUSD)) {
        availableUSD.reset();
    }
    if (creditsAvailable && !std::isfinite(*creditsAvailable)) {
        creditsAvailable.reset();
    }
    if (!availableUSD && !creditsAvailable) {
        return;
    }
    if (m_profile) {
        m_profile = m_profile->updatingBalance(availableUSD, creditsAvailable);
    } else {
        const auto micros =
            availableUSD ? dovuLiveMicros(*availableUSD, 1'000'000.0) : dovuLiveMicros(*creditsAvailable, 1000.0);
        if (!micros) {
            return;
        }
        DovuCreditAccountProfile profile;
        profile.availableMicros = *micros;
        profile.balanceMicros = *micros;
        profile.heldMicros = 0;
        profile.creditUnitMicros = 1000;
        profile.lowBalance = *micros < 2'000'000;
        profile.portalUrl = DovuCreditsAccountManager::defaultPortalURL;
        m_profile = std::move(profile);
    }
    m_isSignedIn = true;
    m_lastSyncedAt = m_timing.now();
    publish();
}

void DovuCreditsAccountStore::postLiveBillingBalance(std::optional<double> availableUSD,
                                                     std::optional<double> creditsAvailable) {
    onMain([availableUSD, creditsAvailable](DovuCreditsAccountStore& store) {
        store.applyLiveBillingBalance(availableUSD, creditsAvailable);
    });
}

std::shared_ptr<DovuSignInFlow> DovuCreditsAccountStore::beginSignIn() {
    cancelPendingSignIn();
    m_activeSignInFlow = std::make_shared<DovuSignInFlow>(m_nextSignInGeneration++);
    m_isSigningIn = true;
    m_lastError.reset();
    publish();
    return m_activeSignInFlow;
}

bool DovuCreditsAccountStore::isCurrent(const DovuSignInFlow& flow) const {
    return m_activeSignInFlow && m_activeSignInFlow->generation() == flow.generation();
}

// A flow that a newer one replaced leaves the newer flow's state alone.
void DovuCreditsAccountStore::endSignIn(const DovuSignInFlow& flow) {
    if (!isCurrent(flow)) {
        return;
    }
    m_isSigningIn = false;
    m_pendingConnectURL.reset();
    m_pendingDeviceSignIn.reset();
    m_activeSignInFlow.reset();
    publish();
}

void DovuCreditsAccountStore::cancelPendingSignIn() {
    if (m_activeSignInFlow) {
        m_activeSignInFlow->cancel();
    }
    m_activeSignInFlow.reset();
    m_isSigningIn = false;
    m_pendingConnectURL.reset();
    m_pendingDeviceSignIn.reset();
    publish();
}

void DovuCreditsAccountStore::startOneClickSignIn() {
    auto flow = beginSignIn();
    DovuCreditsAccountManager::OneClickSignIn options;
    options.portalBase = portalBase();
    options.timeoutSeconds = 180;
    options.openBrowser = true;
    options.onConnectURLReady = [weak = weak_from_this(), flow, &queue = m_mainQueue](const std::string& url) {
        queue.post([weak, flow, url] {
            if (auto self = weak.lock(); self && self->isCurrent(*flow)) {
                self->m_pendingConnectURL = url;
                self->publish();
            }
        });
    };
    inBackground<DovuCreditsResult<std::string>>(
        [options, flow](DovuCreditsAccountManager& manager) {
            return manager.startOneClickSignIn(options, flow->loopbackSignal());
        },
        [flow](DovuCreditsAccountStore& store, DovuCreditsResult<std::string> result) {
            if (result) {
                store.refresh([weak = store.weak_from_this(), flow] {
                    if (auto self = weak.lock()) {
                        self->endSignIn(*flow);
                    }
                });
                return;
            }
            const bool cancelled = flow->isCancelled() || result.error().is(DovuCreditsError::Kind::signInCancelled);
            if (!cancelled && store.isCurrent(*flow)) {
                store.m_lastError = result.error().localizedDescription();
            }
            store.endSignIn(*flow);
        });
}

void DovuCreditsAccountStore::startDeviceSignIn() {
    auto flow = beginSignIn();
    const auto clientName = m_manager->context().appName;
    m_executor.post([weak = weak_from_this(), flow, clientName] {
        if (auto self = weak.lock()) {
            self->runDeviceFlow(flow, clientName);
        }
    });
}

// Runs on a background thread; every published change goes through the main queue and only
// while the flow is still the current one.
void DovuCreditsAccountStore::runDeviceFlow(const std::shared_ptr<DovuSignInFlow>& flow,
                                            const std::string& clientName) {
    const auto finish = [this, flow](std::optional<std::string> error) {
        onMain([flow, error](DovuCreditsAccountStore& store) {
            if (error && !flow->isCancelled() && store.isCurrent(*flow)) {
                store.m_lastError = *error;
            }
            store.endSignIn(*flow);
        });
    };
    auto start = m_manager->startDeviceSignIn(clientName);
    if (!start) {
        return finish(start.error().localizedDescription());
    }
    const auto record = start.value();
    onMain([flow, record](DovuCreditsAccountStore& store) {
        if (store.isCurrent(*flow)) {
            store.m_pendingDeviceSignIn = record;
            store.publish();
        }
    });
    // Only pages reached over https (or on this machine) are opened; the code is still shown.
    if (const auto& open = m_manager->context().openURL) {
        if (isOpenable(record.verificationURIComplete)) {
            open(record.verificationURIComplete);
        } else if (isOpenable(record.verificationURI)) {
            open(record.verificationURI);
        }
    }

    const auto deadline = m_timing.now() + std::chrono::seconds(std::max<std::int64_t>(record.expiresIn, 60));
    // Intervals beyond an hour are taken as an hour, so the wait always fits its clock.
    std::int64_t interval = std::clamp<std::int64_t>(record.interval, 3, 3600);
    while (true) {
        if (m_timing.now() >= deadline) {
            return finish(expiredText());
        }
        if (flow->isCancelled() || !m_timing.sleep(std::chrono::seconds(interval), *flow) || flow->isCancelled()) {
            return finish(std::nullopt);
        }
        auto result = m_manager->pollDeviceSignIn(record.deviceCode);
        if (!result) {
            return finish(result.error().localizedDescription());
        }
        using Kind = DovuDevicePollResult::Kind;
        switch (result->kind) {
        case Kind::pending:
            continue;
        case Kind::slowDown:
            // Three seconds more, but never above 20: a long interval is cut to 17 first.
            interval = std::min<std::int64_t>(interval, 17) + 3;
            continue;
        case Kind::denied:
            return finish(dovuText("Device connection was denied.", "Cihaz bağlantısı reddedildi."));
        case Kind::expired:
            return finish(expiredText());
        case Kind::approved:
            onMain([flow](DovuCreditsAccountStore& store) {
                if (store.isCurrent(*flow)) {
                    store.m_pendingDeviceSignIn.reset();
                    store.publish();
                }
                store.refresh([weak = store.weak_from_this(), flow] {
                    if (auto self = weak.lock()) {
                        self->endSignIn(*flow);
                    }
                });
            });
            return;
        }
    }
}

} // namespace dovu
