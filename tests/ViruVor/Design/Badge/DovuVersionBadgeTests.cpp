#include "ViruVor/Design/Badge/DovuVersionBadge.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/DesignGolden.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using namespace platform::ui;

const platform::ui::test::FakeTextSystem fakeText;

TEST(DovuVersionBadge, ShowsTheVersionAndTheBuildOnlyWhenAsked) {
    const DovuAppVersion version{"1.4.2", "100"};
    const auto plain = layout(DovuVersionBadge{{version, false}}.body().fixedSize(), {200, 40}, fakeText);
    EXPECT_EQ(plain.texts(), (std::vector<std::string>{"v1.4.2"}));
    const auto detailed = layout(DovuVersionBadge{{version, true}}.body().fixedSize(), {200, 40}, fakeText);
    EXPECT_EQ(detailed.texts(), (std::vector<std::string>{"v1.4.2 (100)"}));

    const auto text = detailed.findText("v1.4.2 (100)");
    EXPECT_EQ(text.font(), Font::system(10, Weight::semibold, FontDesign::monospaced));
    EXPECT_EQ(text.foregroundColor(), DovuGlassTokens::textSecondary);
    EXPECT_EQ(detailed.root().frame().width, text.frame().width + 14);
    EXPECT_EQ(detailed.root().frame().height, text.frame().height + 5);
    // No action of its own.
    EXPECT_FALSE(detailed.actionTarget(text.frame().center()));
}

TEST(DovuVersionBadge, RendersAsTheStoredImage) {
    const View scene = HStack(Spacing{8}, {DovuVersionBadge{{{"1.4.2", "100"}, false}}.body(),
                                           DovuVersionBadge{{{"1.4.2", "100"}, true}}.body()})
                           .padding(8)
                           .background(View(Color::hex(0x0C1F2B)));
    dovu::test::expectMatchesGolden(scene.fixedSize(), {170, 34}, "version-badge");
}

} // namespace
} // namespace dovu
