#include "DovuNotchApp/Views/Studio/NotchStudioWindowContent.hpp"

#include "DovuNotchApp/ViewModel/NotchViewModelFixture.hpp"
#include "DovuNotchApp/Views/Studio/StudioTestModel.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

class NotchStudioWindowContentTest : public notch::testing::NotchViewModelTest {
protected:
    NotchStudioWindowContent& makeContent() {
        makeModel();
        content.emplace(*model, NotchStudioWindowContent::Services{.scheduler = scheduler,
                                                                   .clipboard = clipboard.get(),
                                                                   .logger = logger,
                                                                   .revealer = revealer.get(),
                                                                   .openURL = {},
                                                                   .version = {}});
        return *content;
    }
    std::optional<NotchStudioWindowContent> content;
};

TEST_F(NotchStudioWindowContentTest, aWidthDragSavesTheFirstStepAtOnceAndTheLastOneAfterThePause) {
    auto& studio = makeContent();
    const auto actions = studio.model().actions;
    for (double width = 470; width <= 600; width += 10) {
        actions->setExpandedWidth(width);
    }
    EXPECT_EQ(savedSettings().expandedWidth, 470);
    // The slider already sits where the pointer is.
    EXPECT_EQ(studio.model().settings.expandedWidth, 600);
    scheduler.advance(NotchSettingsDragCoalescer::defaultInterval);
    EXPECT_EQ(savedSettings().expandedWidth, 600);
    EXPECT_EQ(model->settings().expandedWidth, 600);
}

TEST_F(NotchStudioWindowContentTest, controlsReachTheViewModelClipboardAndLanguage) {
    auto& studio = makeContent();
    const auto actions = studio.model().actions;
    actions->copyText("orvonotch://tab?name=shelf");
    EXPECT_EQ(clipboard->text(), "orvonotch://tab?name=shelf");
    actions->selectLanguage(dovu::DovuLanguage::tr);
    EXPECT_EQ(model->language(), dovu::DovuLanguage::tr);
    actions->updateSettings([](NotchSettings& settings) { settings.mirrorEnabled = false; });
    EXPECT_FALSE(savedSettings().mirrorEnabled);
    // Nothing else can be opened for the calendar: its files are chosen here.
    EXPECT_FALSE(actions->openCalendarSettings);
    EXPECT_TRUE(studio.model().versionAndLogs);
}

} // namespace
} // namespace notch
