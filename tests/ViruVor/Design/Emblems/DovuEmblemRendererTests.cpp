#include "ViruVor/Design/Emblems/DovuEmblemRenderer.hpp"

#include "Platform/UI/Qt/Snapshot.hpp"
#include "support/GuiApplication.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace dovu {
namespace {

using Identity = DovuAppIdentity;

class DovuEmblemRendererTest : public testing::Test {
protected:
    void SetUp() override {
        platform::test::ensureGuiApplication();
        DovuEmblemRenderer::removeAllCachedImages();
    }
};

TEST(DovuEmblemRendererSizing, LimitsPointSizeScaleAndPixelSize) {
    struct Row {
        const char* name;
        double pointSize;
        double scale;
        double points;
        double pixelsPerPoint;
        std::int64_t pixels;
    };
    const Row rows[] = {
        {"smallPointSizeGrowsToTen", 5, 1, 10, 1, 16},
        {"retina", 14, 2, 14, 2, 28},
        {"scaleBelowOne", 14, 0.5, 14, 1, 16},
        {"scaleAboveThree", 14, 4, 14, 3, 42},
        {"halfRoundsUp", 10.25, 2, 10.25, 2, 21},
        {"notANumberPoints", std::nan(""), 2, 10, 2, 20},
        {"notANumberScale", 20, std::nan(""), 20, 3, 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto sizing = DovuEmblemRenderer::sizing(row.pointSize, row.scale);
        EXPECT_EQ(sizing.pointSize, row.points);
        EXPECT_EQ(sizing.scale, row.pixelsPerPoint);
        EXPECT_EQ(sizing.pixelSize, row.pixels);
    }
}

TEST_F(DovuEmblemRendererTest, SmallPointSizeGivesTenPointsBackedBySixteenPixels) {
    const auto image = DovuEmblemRenderer::image(Identity::dovuNotch, 5, 1, false);
    EXPECT_EQ(image->bitmap.width(), 16);
    EXPECT_EQ(image->bitmap.height(), 16);
    EXPECT_DOUBLE_EQ(image->bitmap.size().width, 10);
    EXPECT_EQ(image->pointSize, 10);
    EXPECT_EQ(DovuEmblemRenderer::cacheKey(Identity::dovuNotch, DovuEmblemRenderer::sizing(5, 1), false),
              "orvonotch_16_glass");
}

TEST_F(DovuEmblemRendererTest, CacheHandsBackTheSameImageForTheSameRequest) {
    const auto first = DovuEmblemRenderer::image(Identity::kestrabel, 16, 2, true);
    const auto second = DovuEmblemRenderer::image(Identity::kestrabel, 16, 2, true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(DovuEmblemRenderer::cachedImageCount(), 1u);
}

TEST_F(DovuEmblemRendererTest, SamePixelSizeAtAnotherPointSizeIsTheSameImage) {
    // Both ask for 28 pixels: the second gets the first's image, 14 points wide.
    const auto retina = DovuEmblemRenderer::image(Identity::dovuNotch, 14, 2, false);
    const auto plain = DovuEmblemRenderer::image(Identity::dovuNotch, 28, 1, false);
    EXPECT_EQ(retina, plain);
    EXPECT_EQ(DovuEmblemRenderer::cachedImageCount(), 1u);
    EXPECT_EQ(plain->pointSize, 14);
    EXPECT_DOUBLE_EQ(plain->bitmap.size().width, 14);
    EXPECT_EQ(plain->bitmap.width(), 28);
    EXPECT_EQ(DovuEmblemRenderer::cacheKey(Identity::kestrabel, DovuEmblemRenderer::sizing(16, 2), true),
              "kestrabel_32_tpl");
}

TEST_F(DovuEmblemRendererTest, TemplateAndColouredImagesAreTwoEntriesWithEqualPixels) {
    const auto coloured = DovuEmblemRenderer::image(Identity::dovuPDF, 20, 2, false);
    const auto shape = DovuEmblemRenderer::image(Identity::dovuPDF, 20, 2, true);
    EXPECT_NE(coloured, shape);
    EXPECT_FALSE(coloured->isTemplate);
    EXPECT_TRUE(shape->isTemplate);
    EXPECT_EQ(DovuEmblemRenderer::cachedImageCount(), 2u);
    ASSERT_EQ(coloured->bitmap.width(), shape->bitmap.width());
    EXPECT_TRUE(std::equal(coloured->bitmap.data(),
                           coloured->bitmap.data() + coloured->bitmap.width() * coloured->bitmap.height(),
                           shape->bitmap.data()));
}

TEST_F(DovuEmblemRendererTest, CacheKeepsAtMostTheCountLimit) {
    for (int points = 10; points < 10 + static_cast<int>(DovuEmblemRenderer::cacheCountLimit) + 20; ++points) {
        (void)DovuEmblemRenderer::image(Identity::dovuClip, points, 1, false);
    }
    EXPECT_EQ(DovuEmblemRenderer::cachedImageCount(), DovuEmblemRenderer::cacheCountLimit);
}

TEST_F(DovuEmblemRendererTest, PngDataIsASquareImageWithATransparentBackground) {
    const auto first = DovuEmblemRenderer::pngData(Identity::dovuNotch, 64);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(DovuEmblemRenderer::cachedImageCount(), 0u);
    testing_support::TemporaryDirectory folder;
    const auto file = folder.path() / "emblem.png";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(first->data()), static_cast<std::streamsize>(first->size()));
    const auto decoded = platform::ui::readPng(file.string());
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(decoded.value().width(), 64);
    EXPECT_EQ(decoded.value().height(), 64);
    EXPECT_EQ(decoded.value().colorAt(0, 0).alpha, 0);
    EXPECT_EQ(decoded.value().colorAt(63, 63).alpha, 0);
}

} // namespace
} // namespace dovu
