#include "Platform/UI/Qt/Snapshot.hpp"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

int alphaAt(const Bitmap& image, int x, int y) {
    return static_cast<int>(image.pixel(x, y) >> 24);
}

Path square(double x, double y, double side) {
    Path path;
    path.addRect({x, y, side, side});
    return path;
}

TEST(QtCanvas, fillRulesDecideWhetherNestedSquaresLeaveAHole) {
    Path nested = square(0, 0, 20);
    nested.addPath(square(5, 5, 10));
    for (const FillRule rule : {FillRule::nonZero, FillRule::evenOdd}) {
        SCOPED_TRACE(rule == FillRule::nonZero ? "nonZero" : "evenOdd");
        const Bitmap image =
            renderToImage([&](Canvas& canvas, Size) { canvas.fill(nested, Color::white, rule); }, {20, 20});
        EXPECT_EQ(alphaAt(image, 2, 2), 255);
        EXPECT_EQ(alphaAt(image, 10, 10), rule == FillRule::nonZero ? 255 : 0);
    }
}

TEST(QtCanvas, destinationOutLayerPunchesAHole) {
    const Bitmap image = renderToImage(
        [](Canvas& canvas, Size) {
            canvas.fill(square(0, 0, 20), Color::white);
            canvas.beginLayer(1, BlendMode::destinationOut);
            canvas.fill(square(5, 5, 10), Color::black);
            canvas.endLayer();
        },
        {20, 20}, 2);
    EXPECT_EQ(image.width(), 40);
    EXPECT_EQ(alphaAt(image, 4, 4), 255);
    EXPECT_EQ(alphaAt(image, 20, 20), 0);
}

TEST(QtCanvas, layerOpacityAppliesOnceToOverlappingDrawing) {
    const Bitmap image = renderToImage(
        [](Canvas& canvas, Size) {
            canvas.beginLayer(0.5, BlendMode::normal, std::nullopt, Rect{0, 0, 20, 20});
            canvas.fill(square(0, 0, 20), Color::white);
            canvas.fill(square(0, 0, 20), Color::white);
            canvas.endLayer();
        },
        {20, 20});
    EXPECT_NEAR(alphaAt(image, 10, 10), 128, 2);
}

TEST(QtCanvas, transformsAndClipsAreUndoneByRestore) {
    const Bitmap image = renderToImage(
        [](Canvas& canvas, Size) {
            canvas.save();
            canvas.translate(10, 0);
            canvas.clip(square(0, 0, 5));
            canvas.fill(square(0, 0, 10), Color::white);
            canvas.restore();
            canvas.fill(square(0, 15, 5), Color::white);
        },
        {20, 20});
    EXPECT_EQ(alphaAt(image, 12, 2), 255);
    EXPECT_EQ(alphaAt(image, 17, 7), 0);
    EXPECT_EQ(alphaAt(image, 2, 2), 0);
    EXPECT_EQ(alphaAt(image, 2, 17), 255);
}

TEST(QtCanvas, shadowDrawsOffsetBelowTheLayer) {
    const Bitmap image = renderToImage(
        [](Canvas& canvas, Size) {
            canvas.beginLayer(1, BlendMode::normal, Shadow{Color::black, 2, 0, 8});
            canvas.fill(square(10, 4, 10), Color::white);
            canvas.endLayer();
        },
        {30, 30});
    EXPECT_GT(alphaAt(image, 15, 22), 0);
    EXPECT_EQ(image.colorAt(15, 8).red, 1);
}

TEST(QtCanvas, symbolsDrawTheirGlyphOrAPlaceholder) {
    const auto inked = [](std::optional<char32_t> codepoint) {
        const Bitmap image = renderToImage(
            [&](Canvas& canvas, Size) {
                canvas.drawSymbol(codepoint, {0, 0, 24, 24}, 20, Weight::regular, Color::white);
            },
            {24, 24});
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += alphaAt(image, x, y) > 128 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(inked(0xE168), 40);
    EXPECT_GT(inked(std::nullopt), 40);
}

TEST(QtCanvas, dashedStrokesLeaveGaps) {
    Path line;
    line.moveTo({0, 5});
    line.lineTo({40, 5});
    const Bitmap image = renderToImage(
        [&](Canvas& canvas, Size) {
            canvas.stroke(line, Color::white, StrokeStyle{.lineWidth = 2, .dash = {5, 5}});
        },
        {40, 10});
    EXPECT_EQ(alphaAt(image, 2, 5), 255);
    EXPECT_EQ(alphaAt(image, 7, 5), 0);
    EXPECT_EQ(alphaAt(image, 12, 5), 255);
}

} // namespace
} // namespace platform::ui
