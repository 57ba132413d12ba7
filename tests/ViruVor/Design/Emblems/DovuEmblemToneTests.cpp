#include "ViruVor/Design/Emblems/DovuEmblemPaths.hpp"
#include "ViruVor/Design/Emblems/DovuEmblemTone.hpp"
#include "ViruVor/Design/Emblems/DovuFlatDraw.hpp"

#include "Platform/UI/Qt/Snapshot.hpp"
#include "support/GuiApplication.hpp"

#include <gtest/gtest.h>

namespace dovu {
namespace {

using platform::ui::Canvas;
using platform::ui::Color;

constexpr auto color = DovuFlatPaint::Kind::color;
constexpr auto cutout = DovuFlatPaint::Kind::cutout;

const DovuEmblemTone flat = DovuEmblemTone::flatLight(Color::hex(0x2255CC), Color::hex(0xFF8800, 0.9));

TEST(DovuEmblemTone, WhiteGlassCutoutsEraseWithAtLeastHalfStrength) {
    const auto& glass = DovuEmblemTone::whiteGlass();
    const std::pair<double, double> rows[] = {{0.2, 0.55}, {0.65, 0.7475}, {0.9, 1.0}, {1.0, 1.0}};
    for (const auto& [alpha, strength] : rows) {
        SCOPED_TRACE(alpha);
        const auto paint = glass.cutout(alpha);
        EXPECT_EQ(paint.kind(), cutout);
        EXPECT_NEAR(paint.strength(), strength, 1e-12);
    }
    EXPECT_EQ(glass.onPrimaryAccent(), DovuFlatPaint::cutout(0.86));
}

TEST(DovuEmblemTone, FlatCutoutsPaintTheLightColour) {
    EXPECT_EQ(flat.cutout(0.65), DovuFlatPaint::color(DovuEmblemTone::light.opacity(0.65)));
    EXPECT_EQ(flat.onPrimaryAccent(), DovuFlatPaint::color(flat.accentColor));
}

TEST(DovuEmblemTone, AlphaIsReplacedNotMultiplied) {
    const auto& glass = DovuEmblemTone::whiteGlass();
    EXPECT_EQ(glass.mid(), DovuFlatPaint::color(Color::gray(1, 0.46)));
    EXPECT_EQ(glass.accentAlpha(0.3), DovuFlatPaint::color(Color::gray(1, 0.3)));
    EXPECT_EQ(flat.primaryAlpha(0.5), DovuFlatPaint::color(Color::hex(0x2255CC, 0.5)));
}

TEST(DovuEmblemTone, SoftAndStrokeDifferBetweenTheLooks) {
    const auto& glass = DovuEmblemTone::whiteGlass();
    EXPECT_EQ(glass.soft().colorValue().alpha, 0.16);
    EXPECT_EQ(glass.stroke().colorValue().alpha, 0.42);
    EXPECT_EQ(flat.soft().colorValue().alpha, 0.11);
    EXPECT_EQ(flat.stroke().colorValue().alpha, 0.28);
    EXPECT_EQ(flat.soft().kind(), color);
}

class DovuFlatPaintRendering : public testing::Test {
protected:
    void SetUp() override { platform::test::ensureGuiApplication(); }

    static platform::ui::Bitmap draw(const std::function<void(Canvas&)>& body) {
        return platform::ui::renderToImage([&](Canvas& canvas, platform::Size) { body(canvas); }, {100, 100});
    }
};

TEST_F(DovuFlatPaintRendering, CutoutErasesWhatLiesBeneathAndLeaksNoBlendMode) {
    const auto image = draw([](Canvas& canvas) {
        const auto square = emblem::roundedRect(10, 10, 80, 80, 0);
        DovuFlatPaint::color(Color::white).fill(canvas, square);
        DovuFlatPaint::cutout(1).fillEllipse(canvas, {20, 20, 20, 20});
        DovuFlatPaint::cutout(0.5).fillEllipse(canvas, {60, 20, 20, 20});
        // Drawn after the cut-outs, so it must paint normally again.
        DovuFlatPaint::color(Color::white).fillEllipse(canvas, {20, 60, 20, 20});
    });
    EXPECT_EQ(image.colorAt(30, 30).alpha, 0);
    EXPECT_NEAR(image.colorAt(70, 30).alpha, 0.5, 0.01);
    EXPECT_EQ(image.colorAt(30, 70).alpha, 1);
    EXPECT_EQ(image.colorAt(50, 50).alpha, 1);
}

TEST_F(DovuFlatPaintRendering, ArcsRunThroughIncreasingAnglesWithRoundCaps) {
    // 0 to 90 degrees: from +x towards +y, so the lower right quarter.
    const auto image = draw([](Canvas& canvas) {
        DovuFlatPaint::color(Color::white).strokeArc(canvas, {50, 50}, 30, 0, 90, 6);
    });
    EXPECT_GT(image.colorAt(71, 71).alpha, 0.9);
    EXPECT_EQ(image.colorAt(29, 29).alpha, 0);
    EXPECT_EQ(image.colorAt(71, 29).alpha, 0);
    // The round cap reaches past the start point at (80, 50) by half the width.
    EXPECT_GT(image.colorAt(81, 48).alpha, 0.5);
}

TEST_F(DovuFlatPaintRendering, WhiteGlassFoldedSheetLeavesTheFoldAtFortyFivePercent) {
    const auto image = draw([](Canvas& canvas) { DovuFlatDraw::foldedSheet(canvas, DovuEmblemTone::whiteGlass()); });
    EXPECT_NEAR(image.colorAt(50, 60).alpha, 0.98, 0.01);
    EXPECT_NEAR(image.colorAt(60, 34).alpha, 0.98 * 0.45, 0.01);
    EXPECT_EQ(image.colorAt(70, 24).alpha, 0);
}

TEST_F(DovuFlatPaintRendering, SplitShieldKeepsTheMiddleStripEmpty) {
    const auto image = draw([](Canvas& canvas) { DovuFlatDraw::splitShield(canvas, flat); });
    EXPECT_NEAR(image.colorAt(40, 40).alpha, 1, 0.01);
    EXPECT_NEAR(image.colorAt(60, 40).alpha, 0.46, 0.01);
    EXPECT_EQ(image.colorAt(50, 50).alpha, 0);
}

TEST_F(DovuFlatPaintRendering, DisplayFrameHasAFilledScreenAndAStand) {
    const auto image = draw([](Canvas& canvas) { DovuFlatDraw::displayFrame(canvas, flat); });
    EXPECT_NEAR(image.colorAt(50, 45).alpha, 0.11, 0.01);
    EXPECT_NEAR(image.colorAt(21, 45).alpha, 1, 0.01);
    EXPECT_NEAR(image.colorAt(50, 72).alpha, 0.82, 0.01);
}

} // namespace
} // namespace dovu
