#include "ViruVor/UI/Feedback/DovuFeedbackSheetState.hpp"

#include "Platform/Core/Threading/BackgroundExecutor.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "tests/fakes/FakeClipboard.hpp"
#include "tests/fakes/FakeFileOpenPanel.hpp"
#include "tests/fakes/FakeHttpTransport.hpp"
#include "tests/support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace dovu {
namespace {

const std::string tooMany = "You can attach up to 5 screenshots.";
const std::string tooLarge = "Each screenshot must be smaller than 5 MB.";
const std::string noImage = "No image found on the clipboard right now. Take a screenshot first, then click Paste.";

class DovuFeedbackSheetStateTests : public testing::Test {
protected:
    void attach(int count) {
        for (int index = 0; index < count; ++index) {
            state->screenshots.push_back({platform::Uuid::random(), "s.png", "image/png", "x"});
        }
    }
    std::filesystem::path file(const std::string& name, std::size_t bytes) {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path;
    }
    DovuFeedbackSheetContext context() const { return {"DovuNotch", {"2.0", "7"}, DovuLanguage::en, "https://x.test"}; }

    fakes::FakeClipboard clipboard;
    platform::ui::test::FakeFileOpenPanel openPanel;
    fakes::FakeHttpTransport transport;
    platform::ImmediateExecutor background;
    platform::ManualMainQueue mainQueue;
    testing_support::TemporaryDirectory folder;
    std::vector<std::string> opened;
    std::shared_ptr<DovuFeedbackSheetState> state = std::make_shared<DovuFeedbackSheetState>(
        DovuFeedbackSheetServices{clipboard, openPanel, transport, background, mainQueue,
                                  [this](const std::string& url) { opened.push_back(url); }});
};

TEST_F(DovuFeedbackSheetStateTests, StartsEmptyWithFeatureChosen) {
    EXPECT_EQ(state->kind, DovuFeedbackKind::feature);
    EXPECT_TRUE(state->email.empty() && state->senderName.empty() && state->subject.empty() && state->message.empty());
    EXPECT_TRUE(state->screenshots.empty());
    EXPECT_FALSE(state->isSubmitting || state->errorMessage || state->statusHint || state->receipt);
}

TEST_F(DovuFeedbackSheetStateTests, PasteAttachesWithinTheLimits) {
    state->pasteFromClipboard(DovuLanguage::en);
    EXPECT_EQ(state->statusHint, noImage);
    EXPECT_FALSE(state->errorMessage);

    clipboard.image = std::vector<std::uint8_t>(5'242'880, 1);
    state->pasteFromClipboard(DovuLanguage::en);
    state->pasteFromClipboard(DovuLanguage::en);
    ASSERT_EQ(state->screenshots.size(), 2u);
    EXPECT_NE(state->screenshots[0].id, state->screenshots[1].id);
    EXPECT_EQ(state->statusHint, "Screenshot pasted from clipboard.");

    clipboard.image = std::vector<std::uint8_t>(5'242'881, 1);
    state->statusHint = "kept";
    state->pasteFromClipboard(DovuLanguage::en);
    EXPECT_EQ(state->errorMessage, tooLarge);
    EXPECT_EQ(state->statusHint, "kept");
    EXPECT_EQ(state->screenshots.size(), 2u);

    attach(3);
    clipboard.image = std::vector<std::uint8_t>{1};
    state->pasteFromClipboard(DovuLanguage::tr);
    EXPECT_EQ(state->errorMessage, tooMany);
    EXPECT_EQ(state->statusHint, "kept");
    EXPECT_EQ(state->screenshots.size(), 5u);
}

TEST_F(DovuFeedbackSheetStateTests, ChosenFilesAreCheckedBeforeTheyAreRead) {
    state->errorMessage = "old";
    state->pickScreenshotsFromDisk();
    EXPECT_FALSE(state->errorMessage);
    ASSERT_TRUE(openPanel.request);
    EXPECT_TRUE(openPanel.request->allowsMultipleSelection);
    EXPECT_FALSE(openPanel.request->canChooseDirectories);

    const auto huge = file("huge.png", 5'242'881);
    openPanel.choose({huge, file("empty.png", 0), folder / "missing.png", file("Photo.JPG", 4), file("anim.gif", 2),
                      file("pic.webp", 2)});

    ASSERT_EQ(state->screenshots.size(), 3u);
    EXPECT_EQ(state->errorMessage, tooLarge);
    EXPECT_EQ(state->screenshots[0].filename, "Photo.JPG");
    EXPECT_EQ(state->screenshots[0].mimeType, "image/jpeg");
    EXPECT_EQ(state->screenshots[0].data, "xxxx");
    EXPECT_EQ(state->screenshots[1].mimeType, "image/gif");
    EXPECT_EQ(state->screenshots[2].mimeType, "image/webp");
    EXPECT_EQ(feedbackMimeType("shot"), "image/png");
}

TEST_F(DovuFeedbackSheetStateTests, ChoosingPastTheLimitKeepsWhatFitted) {
    attach(4);
    state->pickScreenshotsFromDisk();
    openPanel.choose({file("a.png", 1), file("b.png", 1), file("c.png", 1)});
    ASSERT_EQ(state->screenshots.size(), 5u);
    EXPECT_EQ(state->screenshots[4].filename, "a.png");
    EXPECT_EQ(state->errorMessage, tooMany);

    state->removeScreenshot(state->screenshots[1].id);
    EXPECT_EQ(state->screenshots.size(), 4u);
    EXPECT_EQ(state->screenshots[3].filename, "a.png");

    state->errorMessage = "old";
    state->pickScreenshotsFromDisk();
    openPanel.cancel();
    EXPECT_FALSE(state->errorMessage);
    EXPECT_EQ(state->screenshots.size(), 4u);
}

TEST_F(DovuFeedbackSheetStateTests, SendGoesThroughSubmittingToAReceiptAndBack) {
    state->kind = DovuFeedbackKind::bug;
    state->email = "me@example.org";
    state->senderName = "Ada";
    state->subject = "Flicker";
    state->message = "It flickers on every wake.";
    state->statusHint = "hint";
    attach(1);
    transport.enqueueJSON(200, R"({"reference_code":"FB-1"})");

    state->submitFeedback(context());
    EXPECT_TRUE(state->isSubmitting);
    state->message = "edited after send";
    mainQueue.drain();

    EXPECT_FALSE(state->isSubmitting);
    ASSERT_TRUE(state->receipt);
    EXPECT_EQ(state->receipt->referenceCode, "FB-1");
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_NE(transport.requests()[0].body.find("It flickers on every wake."), std::string::npos);

    state->sendAnotherNote();
    EXPECT_FALSE(state->receipt || state->errorMessage);
    EXPECT_TRUE(state->subject.empty() && state->message.empty() && state->screenshots.empty());
    EXPECT_EQ(state->kind, DovuFeedbackKind::bug);
    EXPECT_EQ(state->email, "me@example.org");
    EXPECT_EQ(state->senderName, "Ada");
    EXPECT_EQ(state->statusHint, "hint");
}

TEST_F(DovuFeedbackSheetStateTests, AFailedSendShowsTheServicesTextAndKeepsTheFields) {
    state->message = "Long enough message";
    state->submitFeedback(context());
    mainQueue.drain();
    EXPECT_FALSE(state->isSubmitting);
    EXPECT_EQ(state->errorMessage, "Please enter a valid email address.");
    EXPECT_EQ(state->message, "Long enough message");
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(DovuFeedbackSheetStateTests, AnUploadOutlivesTheSheetThatStartedIt) {
    state->email = "me@example.org";
    state->message = "It flickers on every wake.";
    transport.enqueueJSON(500, "<html></html>");
    state->submitFeedback(context());
    std::weak_ptr<DovuFeedbackSheetState> weak = state;
    state.reset();
    EXPECT_FALSE(weak.expired());
    mainQueue.drain();
    EXPECT_TRUE(weak.expired());
}

TEST_F(DovuFeedbackSheetStateTests, WebFormCarriesTheChosenKindOnly) {
    state->kind = DovuFeedbackKind::newApp;
    state->message = "not carried";
    state->openInBrowser(context());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://x.test/en/feedback?type=new_app&source=desktop_app", 0), 0u);
    EXPECT_EQ(opened[0].find("carried"), std::string::npos);
}

} // namespace
} // namespace dovu
