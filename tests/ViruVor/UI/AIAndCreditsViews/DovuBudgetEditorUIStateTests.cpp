#include "ViruVor/UI/AIAndCreditsViews/DovuBudgetEditorUIState.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

struct SaveCall {
    std::optional<double> daily;
    std::optional<double> monthly;
    std::function<void(bool)> done;
};

struct BudgetEditorFixture : ::testing::Test {
    DovuBudgetEditorUIState::SaveCaps saver() {
        return [this](std::optional<double> daily, std::optional<double> monthly, std::function<void(bool)> done) {
            calls.push_back({daily, monthly, std::move(done)});
        };
    }

    std::shared_ptr<DovuBudgetEditorUIState> editor = DovuBudgetEditorUIState::create();
    std::vector<SaveCall> calls;
};

DovuAppBudgetStatus caps(std::optional<double> daily, std::optional<double> monthly) {
    DovuAppBudgetStatus status;
    status.dailyLimitCredits = daily;
    status.monthlyLimitCredits = monthly;
    return status;
}

TEST_F(BudgetEditorFixture, ExpandingRefillsTheFieldsFromTheStore) {
    editor->toggleExpanded(caps(25, std::nullopt));
    EXPECT_TRUE(editor->isExpanded());
    EXPECT_EQ(editor->dailyLimitText(), "25");
    EXPECT_EQ(editor->monthlyLimitText(), "");

    editor->setDailyLimitText("99");
    editor->toggleExpanded(caps(12.5, 0));
    EXPECT_FALSE(editor->isExpanded());
    EXPECT_EQ(editor->dailyLimitText(), "99") << "collapsing changes nothing else";
    editor->toggleExpanded(caps(12.5, 0));
    EXPECT_EQ(editor->dailyLimitText(), "12.50");
    EXPECT_EQ(editor->monthlyLimitText(), "");
}

TEST_F(BudgetEditorFixture, SaveGuardSendsOnlyReadableCapsAndOnlyWhenIdle) {
    struct Case {
        const char* daily;
        const char* monthly;
        bool saving;
        bool sends;
        std::optional<double> sentDaily;
        std::optional<double> sentMonthly;
    };
    const Case cases[] = {
        {"", "", false, true, std::nullopt, std::nullopt},
        {"0", "1,5", false, true, std::nullopt, 1.5},
        {"-2", "", false, false, {}, {}},
        {"10", "abc", false, false, {}, {}},
        {"10", "20", true, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.daily) + " | " + c.monthly);
        calls.clear();
        editor->setDailyLimitText(c.daily);
        editor->setMonthlyLimitText(c.monthly);
        editor->saveCaps(c.saving, DovuLanguage::en, saver());
        ASSERT_EQ(calls.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(calls[0].daily, c.sentDaily);
            EXPECT_EQ(calls[0].monthly, c.sentMonthly);
        }
        const bool invalid = !c.sends && !c.saving;
        EXPECT_EQ(editor->validationError().has_value(), invalid);
        if (invalid) {
            EXPECT_EQ(*editor->validationError(), "Enter valid non-negative numbers (or leave blank for unlimited).");
        }
    }
}

TEST_F(BudgetEditorFixture, NoticeOnlyAfterTheStoreSaved) {
    editor->setDailyLimitText("5");
    editor->saveCaps(false, DovuLanguage::tr, saver());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(editor->savedNotice());
    calls[0].done(false);
    EXPECT_FALSE(editor->savedNotice()) << "a failed save leaves its message to the store";
    EXPECT_EQ(editor->dailyLimitText(), "5");

    editor->saveCaps(false, DovuLanguage::tr, saver());
    calls[1].done(true);
    EXPECT_EQ(editor->savedNotice(), "Uygulama limitleri güncellendi.");

    editor->clearCaps(DovuLanguage::en, [](std::function<void(bool)> done) { done(true); });
    EXPECT_EQ(editor->dailyLimitText(), "");
    EXPECT_EQ(editor->savedNotice(), "Caps removed.");
}

} // namespace
} // namespace dovu
