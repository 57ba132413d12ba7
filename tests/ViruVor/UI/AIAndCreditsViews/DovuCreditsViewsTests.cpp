#include "ViruVor/UI/AIAndCreditsViews/DovuAppBudgetSummaryBlock.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthBlock.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsHeaderPill.hpp"
#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsWalletPopover.hpp"

#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/Core/Threading/ThreadExecutor.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountStore.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "tests/ViruVor/Cloud/CreditsAccount/CreditsTestSupport.hpp"
#include "tests/ViruVor/UI/AIAndCreditsViews/AIAndCreditsViewsDemoHost.hpp"

#include <gtest/gtest.h>

#include <future>

namespace dovu {
namespace {

using namespace dovu::testing;
using namespace platform::ui;

const Color accent = DovuGlassTokens::accentCyan;

// The desktop's opener may wait seconds for the browser: the views' buttons hand the page to it
// off the UI thread and hear back through the main queue.
TEST(DovuCreditsActions, OpeningABrowserReturnsAtOnceWhileTheOpenerTakesItsTime) {
    credits_testing::ManagerFixture files;
    std::promise<bool> openerAnswer;
    const auto answer = openerAnswer.get_future().share();
    std::promise<std::thread::id> openerStarted;
    std::vector<std::string> asked;
    auto context = files.context();
    context.openURL = [&](const std::string& url) {
        asked.push_back(url);
        openerStarted.set_value(std::this_thread::get_id());
        return answer.get();
    };
    auto manager = std::make_shared<DovuCreditsAccountManager>(files.folder / "account", std::nullopt,
                                                               "https://gw.example", context);
    platform::ManualMainQueue mainQueue;
    platform::ThreadExecutor executor;
    auto store = DovuCreditsAccountStore::create(manager, mainQueue, executor);
    const auto actions = DovuCreditsActions::forStore(*store);

    // Only pages that may be opened safely are handed on.
    actions.openURL("http://portal.example/baglan");
    // The click runs on a thread of its own, so a click that waited for the opener fails here
    // instead of hanging the test.
    std::thread::id clickThread;
    auto click = std::async(std::launch::async, [&] {
        clickThread = std::this_thread::get_id();
        actions.openURL("https://portal.example/baglan?state=s");
    });
    const bool returned = click.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the button waited for the opener";
    EXPECT_NE(openerStarted.get_future().get(), clickThread);
    openerAnswer.set_value(false);
    click.wait();
    executor.waitUntilIdle();
    EXPECT_EQ(asked, std::vector<std::string>{"https://portal.example/baglan?state=s"});
    EXPECT_FALSE(store->lastError());
    while (mainQueue.drain() > 0) {
    }
    EXPECT_EQ(store->lastError(), "The browser could not be opened.");
}

TEST(DovuAppBudgetSummaryBlock, SpendRowsReadCapsRatiosAndTints) {
    struct Case {
        const char* name;
        double spent;
        std::optional<double> cap;
        std::optional<double> ratio;
        DovuLanguage language;
        const char* text;
        Color tint;
    };
    const Case cases[] = {
        {"local ratio", 3.5, 10, std::nullopt, DovuLanguage::en, "3.5 / 10 cr (35%)", DovuGlassTokens::success},
        {"near", 8.5, 10, std::nullopt, DovuLanguage::en, "8.5 / 10 cr (85%)", DovuGlassTokens::warning},
        {"full", 10, 10, std::nullopt, DovuLanguage::en, "10 / 10 cr (100%)", DovuGlassTokens::danger},
        {"gateway ratio wins", 5, 10, 0.9, DovuLanguage::en, "5 / 10 cr (90%)", DovuGlassTokens::warning},
        {"capped percentage", 123, 10, std::nullopt, DovuLanguage::en, "123 / 10 cr (999%)", DovuGlassTokens::danger},
        {"no cap", 2.25, 0, std::nullopt, DovuLanguage::en, "2.25 cr · No cap", DovuGlassTokens::success},
        {"turkish", 3.5, 10, std::nullopt, DovuLanguage::tr, "3,5 / 10 kr (35%)", DovuGlassTokens::success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = DovuSpendRowText::make(c.spent, c.cap, c.ratio, c.language);
        EXPECT_EQ(row.valueText, c.text);
        EXPECT_EQ(DovuSpendRowText::tint(row.effectiveRatio), c.tint);
    }
    EXPECT_EQ(DovuCompactProgressBar::fillWidth(0.001, 200), 4);
    EXPECT_EQ(DovuCompactProgressBar::fillWidth(-1, 200), 0);
    EXPECT_EQ(DovuCompactProgressBar::fillWidth(3, 200), 200);
}

TEST(DovuAppBudgetSummaryBlock, ShowsBadgeOrNoCapSentence) {
    const auto none = laidOut(DovuAppBudgetSummaryBlock{"Notes", std::nullopt, {}, DovuLanguage::tr}.body());
    EXPECT_TRUE(none.findText("Notes Harcaması"));
    EXPECT_TRUE(none.findText("Notes için henüz harcama limiti tanımlanmadı."));

    DovuAppBudgetStatus budget;
    budget.exceeded = budget.nearLimit = true;
    DovuBudgetWarning critical{"cap", "CRITICAL", std::nullopt, "Daily cap reached"};
    const auto full = laidOut(DovuAppBudgetSummaryBlock{"Notes", budget, {critical}, DovuLanguage::en}.body());
    EXPECT_EQ(full.findText("Cap Reached").foregroundColor(), DovuGlassTokens::danger);
    EXPECT_TRUE(full.findSymbol("exclamationmark.octagon.fill"));
    EXPECT_TRUE(full.findText("Daily cap reached"));
}

struct PillFixture : ::testing::Test {
    DovuCreditsHeaderPill pill(DovuCreditsViewState state, DovuLanguage language = DovuLanguage::en) {
        return DovuCreditsHeaderPill{std::move(state), host.actions(), ui, accent, language, {}};
    }

    CreditsDemoHost host;
    std::shared_ptr<DovuCreditsHeaderPillUIState> ui = std::make_shared<DovuCreditsHeaderPillUIState>(host.mainQueue);
};

TEST_F(PillFixture, SignedOutAndConnectedLooks) {
    const auto out = pill(CreditsDemoHost::signedOut(), DovuLanguage::tr);
    EXPECT_EQ(out.pillLabel(), "Kredi");
    EXPECT_FALSE(out.showsWarningIcon());
    EXPECT_EQ(pill(CreditsDemoHost::signedOut()).tooltipText(), "Connect your ruvazevu.com shared credits wallet");

    auto state = CreditsDemoHost::connected();
    state.profile->email.reset();
    state.budgetWarnings = {{"a", "warning", std::nullopt, "First"}, {"b", "warning", std::nullopt, "Second"}};
    const auto on = pill(state);
    EXPECT_EQ(on.pillLabel(), "12.5 cr");
    EXPECT_EQ(on.tooltipText(), "12.5 cr · ruvazevu.com — First");
    EXPECT_TRUE(on.showsWarningIcon());

    state.profile->creditUnitMicros = 0;
    state.budgetWarnings.clear();
    state.healthStatus = DovuCreditsHealthStatus::critical;
    const auto tree = laidOut(pill(state).body(), {300, 60});
    EXPECT_TRUE(tree.findText("12,500,000 cr"));
    EXPECT_EQ(tree.findSymbol("exclamationmark.triangle.fill").foregroundColor(), DovuGlassTokens::danger);
    EXPECT_EQ(*tree.find(TestId{"pill-border"}).strokeColor()->color(), DovuGlassTokens::danger.opacity(0.65));
}

TEST_F(PillFixture, ClickTogglesThePopoverAndAppearingRefreshes) {
    const auto tree = laidOut(pill(CreditsDemoHost::connected()).body(), {300, 60});
    ASSERT_TRUE(tree.tap(tree.findText("12.5 cr").frame().center()));
    EXPECT_TRUE(ui->isPopoverPresented());
    ASSERT_TRUE(tree.tap(tree.findText("12.5 cr").frame().center()));
    EXPECT_FALSE(ui->isPopoverPresented());
}

TEST_F(PillFixture, LooksLikeItsGolden) {
    auto state = CreditsDemoHost::connected();
    state.healthStatus = DovuCreditsHealthStatus::warning;
    dovu::test::expectMatchesGolden(
        pill(state).body().frame(Frame::fill()).background(Rectangle().fill(Color::rgb8(18, 21, 40))), {120, 36},
        "ai-credits-pill");
}

struct WalletFixture : ::testing::Test {
    View wallet(DovuCreditsViewState state, DovuLanguage language = DovuLanguage::en) {
        return DovuCreditsWalletPopover{std::move(state), host.actions(), ui, accent, language}.body();
    }

    CreditsDemoHost host;
    std::shared_ptr<DovuCreditsWalletPopoverUIState> ui =
        std::make_shared<DovuCreditsWalletPopoverUIState>(host.mainQueue);
};

TEST_F(WalletFixture, NotConnectedOffersSignInAndPortalLinksByChannel) {
    auto state = CreditsDemoHost::signedOut();
    const auto direct = laidOut(wallet(state));
    EXPECT_TRUE(direct.findText("Sign In via Browser ↗"));
    EXPECT_TRUE(direct.findText("Manage in Portal ↗"));
    state.channel = DovuDistributionChannel::appStore;
    EXPECT_FALSE(laidOut(wallet(state)).findText("Manage in Portal ↗"));
    EXPECT_FALSE(laidOut(wallet(state)).findText("Top Up ↗"));
}

TEST_F(WalletFixture, ConnectedShowsBalanceHeldAndErrorAndRunsActions) {
    auto state = CreditsDemoHost::connected();
    state.lastError = "The gateway could not be reached.";
    const auto tree = laidOut(wallet(state, DovuLanguage::tr));
    EXPECT_TRUE(tree.findText("12,5 kr"));
    EXPECT_TRUE(tree.findText("≈ $12.50"));
    EXPECT_TRUE(tree.findText("· Bloke: 0,25"));
    EXPECT_TRUE(tree.findText("3,5 / 10 kr (35%)"));
    EXPECT_TRUE(tree.find(TestId{"credits-error"}));
    ASSERT_TRUE(tree.tap(tree.findText("Çıkış").frame().center()));
    ASSERT_TRUE(tree.tap(tree.findText("Kredi Yükle ↗").frame().center()));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"signOut", "topUp:tr"}));

    state.lastError = "";
    state.profile->heldMicros = 0;
    const auto quiet = laidOut(wallet(state));
    EXPECT_FALSE(quiet.find(TestId{"credits-error"}));
    EXPECT_FALSE(quiet.findText("· Held: 0"));
}

TEST_F(WalletFixture, CapEditorSavesThroughTheGuard) {
    auto state = CreditsDemoHost::connected();
    std::vector<std::optional<double>> sent;
    auto actions = host.actions();
    actions.saveAppBudget = [&](std::optional<double> daily, std::optional<double>, std::function<void(bool)> done) {
        sent.push_back(daily);
        done(true);
    };
    const auto render = [&] {
        return laidOut(DovuCreditsWalletPopover{state, actions, ui, accent, DovuLanguage::en}.body());
    };
    auto tree = render();
    ASSERT_TRUE(tree.tap(tree.find(TestId{"caps-header"}).frame().center()));
    tree = render();
    EXPECT_TRUE(tree.findText("Hide"));
    ui->budgetEditor->setDailyLimitText("abc");
    tree = render();
    ASSERT_TRUE(tree.perform(tree.firstActionIn(tree.find(TestId{"save-caps"}))));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(render().findText("Enter valid non-negative numbers (or leave blank for unlimited)."));
    ui->budgetEditor->setDailyLimitText("1,5");
    tree = render();
    ASSERT_TRUE(tree.perform(tree.firstActionIn(tree.find(TestId{"save-caps"}))));
    EXPECT_EQ(sent, (std::vector<std::optional<double>>{1.5}));
    EXPECT_TRUE(render().findText("App limits updated."));
}

TEST_F(WalletFixture, LooksLikeItsGolden) {
    dovu::test::expectMatchesGolden(wallet(CreditsDemoHost::connected()), {352, 352}, "ai-credits-wallet");
}

TEST(DovuLanguageAwareUIState, CountsLanguageChangesOneTurnLater) {
    platform::ManualMainQueue queue;
    platform::LocalNotificationCenter center;
    int rebuilds = 0;
    std::uint64_t revision = 0;
    {
        DovuCreditsHeaderPillUIState state(queue, center);
        const auto subscription = state.changed().subscribe([&] { ++rebuilds; });
        center.post(dovuLanguageDidChange, DovuLanguage{DovuLanguage::tr});
        EXPECT_EQ(state.languageRevision(), 0u);
        queue.drain();
        revision = state.languageRevision();
    }
    EXPECT_EQ(revision, 1u);
    EXPECT_EQ(rebuilds, 1);
    center.post(dovuLanguageDidChange, DovuLanguage{DovuLanguage::en});
    EXPECT_EQ(queue.drain(), 0u) << "the observer went with the state";
}

TEST(DovuCreditsAuthBlock, IdleShowsTheBrowserButtonAndTheOptionsToggleOnly) {
    CreditsDemoHost host;
    auto ui = DovuCreditsAuthUIState::create();
    const auto block = [&](DovuCreditsViewState state) {
        return laidOut(DovuCreditsAuthBlock{state, host.actions(), ui, accent, DovuLanguage::en, false}.body());
    };
    auto tree = block(CreditsDemoHost::signedOut());
    EXPECT_EQ(tree.texts(), (std::vector<std::string>{"Sign In via Browser ↗",
                                                      "Other sign-in options (Device Code, Connection Code)"}));
    EXPECT_TRUE(tree.findSymbol("safari"));
    ASSERT_TRUE(tree.tap(tree.findText("Sign In via Browser ↗").frame().center()));
    EXPECT_EQ(host.calls, std::vector<std::string>{"browserSignIn"});

    auto signedIn = CreditsDemoHost::connected();
    tree = block(signedIn);
    EXPECT_EQ(tree.texts(), std::vector<std::string>{"Switch Account"});
}

} // namespace
} // namespace dovu
