#include "ViruVor/UI/Feedback/DovuFeedbackButton.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dovu {
namespace {

using namespace platform::ui;

const platform::ui::test::FakeTextSystem fakeText;

TEST(DovuFeedbackButton, looksAndTextsFollowStyleAndLanguage) {
    struct Row {
        const char* name;
        DovuFeedbackButtonStyle style;
        DovuLanguage language;
        std::optional<std::string> title;
        const char* tooltip;
    };
    const Row rows[] = {
        {"compact", DovuFeedbackButtonStyle::compactIcon, DovuLanguage::en, std::nullopt,
         "Listening to you — Report a bug or share an idea"},
        {"compactTurkish", DovuFeedbackButtonStyle::compactIcon, DovuLanguage::tr, std::nullopt,
         "Sizi dinliyoruz — Hata bildir veya fikir paylaş"},
        {"labelled", DovuFeedbackButtonStyle::labeledPill, DovuLanguage::en, "Send Feedback & Ideas",
         "Listening to you — Report a bug or share an idea"},
        {"labelledTurkish", DovuFeedbackButtonStyle::labeledPill, DovuLanguage::tr, "Geri Bildirim & Fikir Gönder",
         "Sizi dinliyoruz — Hata bildir veya fikir paylaş"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DovuFeedbackButton button{"DovuNotch", {"1.0", "1"}, DovuFeedbackKind::feature, row.language, row.style};
        const auto tree = layout(button.body(), {400, 60}, fakeText);
        EXPECT_TRUE(tree.findSymbol(DovuFeedbackButton::symbol));
        EXPECT_EQ(tree.texts().empty(), !row.title.has_value());
        if (row.title) {
            EXPECT_TRUE(tree.findText(*row.title));
        }
        EXPECT_EQ(tree.helpAt(tree.findSymbol(DovuFeedbackButton::symbol).frame().center()), row.tooltip);
    }
}

TEST(DovuFeedbackButton, everyClickOpensTheFormWithTheButtonsValues) {
    std::vector<std::string> opened;
    DovuFeedbackButton button{"DovuNotch",
                              {"3.2", "32"},
                              DovuFeedbackKind::bug,
                              DovuLanguage::en,
                              DovuFeedbackButtonStyle::compactIcon,
                              "https://feedback.example/"};
    button.opener = [&opened](const std::string& url) { opened.push_back(url); };
    const auto tree = layout(button.body(), {100, 40}, fakeText);
    const auto center = tree.findSymbol(DovuFeedbackButton::symbol).frame().center();
    ASSERT_TRUE(tree.tap(center));
    ASSERT_TRUE(tree.tap(center));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind("https://feedback.example/en/feedback?type=bug&source=desktop_app&os=", 0), 0u);
    EXPECT_NE(opened[0].find("&app=dovunotch&version=3.2"), std::string::npos);
}

} // namespace
} // namespace dovu
