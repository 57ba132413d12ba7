#include "ViruVor/UI/VersionBadge/DovuVersionBadgeButton.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "ViruVor/UI/Feedback/DovuFeedbackButton.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;

const platform::ui::test::FakeTextSystem fakeText;

DovuVersionBadgeButton badge(DovuLanguage language, bool showBuild, bool showFeedback) {
    return {"DovuNotch", {"1.4.2", "100"}, nullptr, DovuProductPalette::deepAbyss, language, showBuild, showFeedback};
}

TEST(DovuVersionBadgeButton, TooltipAlwaysNamesTheBuild) {
    EXPECT_EQ(badge(DovuLanguage::en, false, false).tooltip(),
              "Version v1.4.2 (100) \u2014 Click to view Release History & Logs");
    EXPECT_EQ(badge(DovuLanguage::tr, false, false).tooltip(),
              "Sürüm v1.4.2 (100) \u2014 Sürüm Geçmişi ve Logları görmek için tıklayın");
}

TEST(DovuVersionBadgeButton, ClickingTheBadgeAsksForTheSheet) {
    std::vector<bool> requests;
    const auto tree =
        layout(badge(DovuLanguage::en, false, true).content(false, [&](bool on) { requests.push_back(on); }), {300, 40},
               fakeText);
    EXPECT_EQ(tree.texts(), (std::vector<std::string>{"v1.4.2"}));
    EXPECT_TRUE(tree.findSymbol(DovuFeedbackButton::symbol));
    const auto center = tree.findText("v1.4.2").frame().center();
    EXPECT_EQ(tree.helpAt(center), "Version v1.4.2 (100) \u2014 Click to view Release History & Logs");
    ASSERT_TRUE(tree.tap(center));
    EXPECT_EQ(requests, (std::vector<bool>{true}));

    const auto alone = layout(badge(DovuLanguage::en, true, false).content(false, [](bool) {}), {300, 40}, fakeText);
    EXPECT_EQ(alone.texts(), (std::vector<std::string>{"v1.4.2 (100)"}));
    EXPECT_FALSE(alone.findSymbol(DovuFeedbackButton::symbol));
}

TEST(DovuVersionBadgeButton, WithoutALoggerTheAppsSharedOneIsShown) {
    EXPECT_EQ(badge(DovuLanguage::en, false, false).resolvedLogger(),
              badge(DovuLanguage::en, true, false).resolvedLogger());
}

TEST(DovuVersionBadgeButton, RendersAsTheStoredImage) {
    const View scene = badge(DovuLanguage::en, true, true)
                           .content(false, [](bool) {})
                           .padding(8)
                           .frame(Frame::fill(Alignment::leading))
                           .background(View(Color::hex(0x0C1F2B)));
    dovu::test::expectMatchesGolden(scene, {160, 40}, "version-badge-button");
}

} // namespace
} // namespace dovu
