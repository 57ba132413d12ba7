#include "ViruVor/UI/AIAndCreditsViews/DovuAPIKeyEntry.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

TEST(DovuAPIKeyEntry, ReportsWhatTheHostDid) {
    struct Case {
        bool hostStores;
        const char* expectedInput;
        DovuAPIKeyFeedback expected;
    };
    const Case cases[] = {
        {true, "", {"API key saved.", true}},
        {false, "  sk-new \n", {"The API key could not be saved.", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostStores);
        DovuAPIKeyEntry entry{"  sk-new \n", std::nullopt};
        std::string received;
        entry.save(
            [&](const std::string& key) {
                received = key;
                return c.hostStores;
            },
            DovuLanguage::en);
        EXPECT_EQ(received, "sk-new");
        EXPECT_EQ(entry.input, c.expectedInput);
        EXPECT_EQ(entry.feedback, c.expected);
    }
}

TEST(DovuAPIKeyEntry, BlankKeyNeverReachesTheHostAndClearReportsToo) {
    DovuAPIKeyEntry entry{" \n", std::nullopt};
    bool called = false;
    entry.save([&](const std::string&) { return called = true; }, DovuLanguage::en);
    EXPECT_FALSE(called);
    EXPECT_FALSE(entry.canSave());

    entry.clear([] { return false; }, DovuLanguage::tr);
    EXPECT_EQ(entry.feedback, (DovuAPIKeyFeedback{"API anahtarı silinemedi.", false}));
    entry.clear([] { return true; }, DovuLanguage::en);
    EXPECT_EQ(entry.feedback, (DovuAPIKeyFeedback{"API key removed.", true}));
}

} // namespace
} // namespace dovu
