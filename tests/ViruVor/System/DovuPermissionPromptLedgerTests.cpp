#include "ViruVor/System/DovuPermissionPromptLedger.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using dovu::DovuPermissionPromptLedger;
using platform::UserDefaults;
using testing_support::TemporaryDirectory;

namespace {

const auto when = DovuPermissionPromptLedger::Clock::time_point(std::chrono::milliseconds(1766300000500));

class DovuPermissionPromptLedgerTest : public testing::Test {
protected:
    std::shared_ptr<UserDefaults> openDefaults() const { return std::make_shared<UserDefaults>(m_folder / "app.json"); }

    TemporaryDirectory m_folder;
    std::shared_ptr<UserDefaults> m_defaults = openDefaults();
    DovuPermissionPromptLedger m_ledger{"promptLedger", m_defaults};
};

TEST_F(DovuPermissionPromptLedgerTest, aPromptIsClaimedOnceAlsoAcrossRestartsUntilReset) {
    EXPECT_FALSE(m_ledger.hasPrompted("screen"));
    EXPECT_TRUE(m_ledger.claimOneTimePrompt("screen", when));
    EXPECT_FALSE(m_ledger.claimOneTimePrompt("screen", when));
    EXPECT_TRUE(m_ledger.hasPrompted("screen"));
    EXPECT_EQ(m_defaults->value("promptLedger"), nlohmann::json({{"screen", 1766300000.5}}));

    DovuPermissionPromptLedger restarted("promptLedger", openDefaults());
    EXPECT_FALSE(restarted.claimOneTimePrompt("screen", when));
    restarted.reset("screen");
    EXPECT_TRUE(restarted.claimOneTimePrompt("screen", when));
}

TEST_F(DovuPermissionPromptLedgerTest, markingFirstMeansNoClaim) {
    m_ledger.markPrompted("camera", when);
    EXPECT_FALSE(m_ledger.claimOneTimePrompt("camera", when));
    m_ledger.reset("never-stored");
    EXPECT_TRUE(m_ledger.hasPrompted("camera"));
}

TEST_F(DovuPermissionPromptLedgerTest, resetAllRemovesTheStoredValue) {
    m_ledger.markPrompted("camera", when);
    m_ledger.markPrompted("screen", when);
    ASSERT_TRUE(m_defaults->set("otherSetting", true));
    m_ledger.resetAll();
    EXPECT_FALSE(m_defaults->contains("promptLedger"));
    EXPECT_TRUE(m_defaults->contains("otherSetting"));
    EXPECT_TRUE(m_ledger.claimOneTimePrompt("camera", when));
}

TEST_F(DovuPermissionPromptLedgerTest, aStoredMapWithAValueThatIsNoNumberReadsAsEmpty) {
    ASSERT_TRUE(m_defaults->set("promptLedger", nlohmann::json({{"camera", 12.0}, {"screen", "yesterday"}})));
    EXPECT_FALSE(m_ledger.hasPrompted("camera"));
    m_ledger.markPrompted("mic", when);
    EXPECT_EQ(m_defaults->value("promptLedger"), nlohmann::json({{"mic", 1766300000.5}}));
    ASSERT_TRUE(m_defaults->set("promptLedger", "not a map"));
    EXPECT_FALSE(m_ledger.hasPrompted("mic"));
}

TEST_F(DovuPermissionPromptLedgerTest, concurrentClaimsOfOneKeyGiveOneTrue) {
    std::atomic<int> granted{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([&] {
            if (m_ledger.claimOneTimePrompt("accessibility", when)) {
                ++granted;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(granted.load(), 1);
}

} // namespace
