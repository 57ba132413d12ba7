#include "ViruVor/UI/Feedback/DovuFeedbackSheet.hpp"

#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "fakes/FakeClipboard.hpp"
#include "fakes/FakeFileOpenPanel.hpp"
#include "fakes/FakeHttpTransport.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;

const platform::ui::test::FakeTextSystem fakeText;

class DovuFeedbackSheetTests : public testing::Test {
protected:
    DovuFeedbackSheet sheet(DovuLanguage language, std::function<void()> onClose) {
        return {"DovuNotch",        {"2.0", "7"}, DovuProductPalette::deepAbyss, language, "https://x.test",
                std::move(onClose), services};
    }

    fakes::FakeClipboard clipboard;
    platform::ui::test::FakeFileOpenPanel openPanel;
    fakes::FakeHttpTransport transport;
    platform::ImmediateExecutor background;
    platform::ManualMainQueue mainQueue;
    std::shared_ptr<DovuFeedbackSheetServices> services = std::make_shared<DovuFeedbackSheetServices>(
        DovuFeedbackSheetServices{clipboard, openPanel, transport, background, mainQueue, [](const std::string&) {}});
    std::shared_ptr<DovuFeedbackSheetState> state = std::make_shared<DovuFeedbackSheetState>(*services);
};

TEST_F(DovuFeedbackSheetTests, ComposerShowsTheFormAndItsStates) {
    const auto fresh = layout(sheet(DovuLanguage::en, {}).body(), {620, 900}, fakeText);
    for (const char* expected :
         {"We continuously improve our programs by listening to you", "What is this about?", "Bug Report",
          "Feature & Improvement", "Your Email *", "Details *", "Screenshots (optional, up to 5)", "Open in Browser",
          "DovuNotch v2.0", "Send Feedback"}) {
        EXPECT_TRUE(fresh.findText(expected)) << expected;
    }
    EXPECT_FALSE(fresh.findSymbol("xmark.circle.fill"));
    EXPECT_FALSE(fresh.findSymbol("exclamationmark.triangle.fill"));

    state->isSubmitting = true;
    state->errorMessage = "Please enter a valid email address.";
    state->statusHint = "Screenshot pasted from clipboard.";
    const auto busy = layout(sheet(DovuLanguage::tr, {}).content(state), {620, 900}, fakeText);
    EXPECT_TRUE(busy.findText("Konu türü"));
    EXPECT_TRUE(busy.findText("Gönderiliyor…"));
    EXPECT_TRUE(busy.findText("Please enter a valid email address."));
    EXPECT_TRUE(busy.findText("Screenshot pasted from clipboard."));
    ASSERT_TRUE(busy.findText("Gönderiliyor…"));
    busy.tap(busy.findText("Gönderiliyor…").frame().center());
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(DovuFeedbackSheetTests, ChipsChooseTheKindAndTheCloseActionIsOptional) {
    int closes = 0;
    const auto tree = layout(sheet(DovuLanguage::en, [&] { ++closes; }).content(state), {620, 900}, fakeText);
    ASSERT_TRUE(tree.tap(tree.findText("New App Idea").frame().center()));
    EXPECT_EQ(state->kind, DovuFeedbackKind::newApp);
    ASSERT_TRUE(tree.tap(tree.findSymbol("xmark.circle.fill").frame().center()));
    EXPECT_TRUE(tree.keyPressed(KeyPress{"escape"}));
    EXPECT_EQ(closes, 2);
}

TEST_F(DovuFeedbackSheetTests, ReceiptReplacesTheForm) {
    int closes = 0;
    state->receipt = DovuFeedbackReceipt{"FB-9", 2, "Thank you! Your feedback has been received."};
    const auto tree = layout(sheet(DovuLanguage::en, [&] { ++closes; }).content(state), {620, 700}, fakeText);
    EXPECT_TRUE(tree.findText("Thank you for sharing!"));
    EXPECT_TRUE(tree.findText("Reference: FB-9"));
    EXPECT_TRUE(tree.findText("\U0001F4F7 2"));
    EXPECT_FALSE(tree.findText("Send Feedback"));
    ASSERT_TRUE(tree.tap(tree.findText("Done").frame().center()));
    EXPECT_EQ(closes, 1);

    state->receipt->attachmentsCount = 0;
    const auto bare = layout(sheet(DovuLanguage::en, {}).content(state), {620, 700}, fakeText);
    EXPECT_FALSE(bare.findText("Done"));
    EXPECT_FALSE(bare.findText("\U0001F4F7 0"));
    ASSERT_TRUE(bare.tap(bare.findText("Send Another Note").frame().center()));
    EXPECT_FALSE(state->receipt);
}

TEST_F(DovuFeedbackSheetTests, RightToLeftLanguagesMirrorTheSheet) {
    const auto tree = layout(sheet(DovuLanguage::ar, {}).content(state), {620, 900}, fakeText);
    EXPECT_EQ(tree.findText("What is this about?").environment().layoutDirection, LayoutDirection::rightToLeft);
}

TEST_F(DovuFeedbackSheetTests, RendersAsTheStoredImage) {
    state->errorMessage = "You can attach up to 5 screenshots.";
    state->screenshots.push_back({platform::Uuid::random(), "a.png", "image/png", std::string(2048, 'x')});
    dovu::test::expectMatchesGolden(sheet(DovuLanguage::en, [] {}).content(state), {620, 860}, "feedback-sheet");
}

} // namespace
} // namespace dovu
