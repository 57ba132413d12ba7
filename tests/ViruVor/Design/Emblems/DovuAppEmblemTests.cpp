#include "ViruVor/Design/Emblems/DovuAppEmblem.hpp"

#include "Platform/UI/Layout/LayoutTree.hpp"
#include "support/GuiApplication.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

std::optional<platform::ui::draw::DrawImage> onlyImage(const platform::ui::View& view) {
    const auto list = platform::ui::layout(view, {100, 100}).displayList();
    for (const auto& command : list.commands()) {
        if (const auto* image = std::get_if<platform::ui::draw::DrawImage>(&command.operation)) {
            return *image;
        }
    }
    return std::nullopt;
}

TEST(DovuAppEmblem, ShowsATwiceScaledImageInItsSquare) {
    platform::test::ensureGuiApplication();
    const auto image = onlyImage(DovuAppEmblem{DovuAppIdentity::dovuNotch, 24, false}.body());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->image.width(), 48);
    EXPECT_DOUBLE_EQ(image->destination.width, 24);
    EXPECT_DOUBLE_EQ(image->destination.height, 24);
}

TEST(DovuAppEmblem, TemplateEmblemTakesTheTintAndKeepsItsCoverage) {
    platform::test::ensureGuiApplication();
    const auto tint = platform::ui::Color::rgb8(255, 0, 0);
    const auto shape = onlyImage(DovuAppEmblem{DovuAppIdentity::dovuNotch, 24, true, tint}.body());
    const auto coloured = onlyImage(DovuAppEmblem{DovuAppIdentity::dovuNotch, 24, false}.body());
    ASSERT_TRUE(shape && coloured);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const auto pixel = shape->image.pixel(x, y);
            ASSERT_EQ(pixel >> 24, coloured->image.pixel(x, y) >> 24);
            ASSERT_EQ(pixel & 0xFFFF, 0u) << x << "," << y;
        }
    }
}

} // namespace
} // namespace dovu
