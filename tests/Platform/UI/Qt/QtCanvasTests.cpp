#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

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

// A symbol drawn again the same way comes from an image of its first drawing: it must look the
// same, clipped the same, wherever it sits within a device pixel.
TEST(QtCanvas, aSymbolDrawnAgainLooksAsDrawnTheFirstTime) {
    struct Row {
        const char* name;
        double x;
        double scale;
        bool clipped;
        // Largest difference of a channel: the image is made at the nearest eighth of a pixel.
        int tolerance;
    };
    for (const Row& row : {Row{"on whole pixels", 4, 1, false, 4}, Row{"between pixels", 4.3, 1, false, 24},
                           Row{"at twice the scale", 4.25, 2, false, 4}, Row{"clipped", 4, 2, true, 4}}) {
        SCOPED_TRACE(row.name);
        const Color colour = Color::hex(0x66D9EF).opacity(0.8);
        const auto draw = [&] {
            return renderToImage(
                [&](Canvas& canvas, Size) {
                    if (row.clipped) {
                        canvas.clip(square(0, 0, 16));
                    }
                    canvas.drawSymbol(0xE168, {row.x, 3, 26, 26}, 26, Weight::semibold, colour);
                },
                {36, 32}, row.scale);
        };
        const Bitmap first = draw();
        const Bitmap again = draw();
        int largest = 0;
        int inked = 0;
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x) {
                for (int shift : {0, 8, 16, 24}) {
                    const int a = static_cast<int>((first.pixel(x, y) >> shift) & 0xFF);
                    const int b = static_cast<int>((again.pixel(x, y) >> shift) & 0xFF);
                    largest = std::max(largest, std::abs(a - b));
                }
                inked += alphaAt(again, x, y) > 128 ? 1 : 0;
                if (row.clipped && x >= 16 * row.scale) {
                    EXPECT_EQ(alphaAt(again, x, y), 0) << x << "," << y;
                }
            }
        }
        EXPECT_GT(inked, 40);
        EXPECT_LE(largest, row.tolerance);
    }
}

// A rectangle clips as the same outline made any other way does, between pixels, scaled, moved
// and inside another clip.
TEST(QtCanvas, aRectangleClipsThePixelsItsOutlineDoes) {
    struct Row {
        const char* name;
        Rect rect;
        double scale;
        Point moved;
        bool inRoundedClip;
        Antialiasing antialiasing = Antialiasing::on;
    };
    for (const Row& row :
         {Row{"on whole pixels", {4, 3, 10, 12}, 1, {0, 0}, false},
          Row{"between pixels", {4.3, 2.6, 9.45, 11.2}, 1, {0, 0}, false},
          Row{"scaled", {4.3, 2.6, 9.45, 11.2}, 2, {0, 0}, false},
          Row{"moved", {4.3, 2.6, 9.45, 11.2}, 1, {0.4, 1.7}, false},
          Row{"inside another clip", {4.3, 2.6, 19.45, 11.2}, 1, {0, 0}, true},
          Row{"inside another clip, aliased", {4.3, 2.6, 19.45, 11.2}, 1, {0, 0}, true, Antialiasing::off}}) {
        SCOPED_TRACE(row.name);
        const auto draw = [&](const Path& clip) {
            return renderToImage(
                [&](Canvas& canvas, Size) {
                    if (row.inRoundedClip) {
                        Path rounded;
                        rounded.addRoundedRect({0, 0, 20, 20}, 6);
                        canvas.clip(rounded);
                    }
                    canvas.translate(row.moved.x, row.moved.y);
                    canvas.clip(clip, FillRule::nonZero, row.antialiasing);
                    canvas.fill(square(0, 0, 30), Color::white);
                },
                {30, 30}, row.scale);
        };
        Path rectangle;
        rectangle.addRect(row.rect);
        // The same outline as four lines back to where it starts.
        Path outline;
        outline.moveTo({row.rect.minX(), row.rect.minY()});
        outline.lineTo({row.rect.maxX(), row.rect.minY()});
        outline.lineTo({row.rect.maxX(), row.rect.maxY()});
        outline.lineTo({row.rect.minX(), row.rect.maxY()});
        outline.lineTo({row.rect.minX(), row.rect.minY()});
        const Bitmap clipped = draw(rectangle);
        const Bitmap expected = draw(outline);
        int inked = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                ASSERT_EQ(clipped.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
                inked += alphaAt(clipped, x, y) > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 60);
    }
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

// Clips, a layer with a shadow, transforms, strokes and text, over a gradient panel.
DisplayList layeredScene() {
    const View scene =
        ZStack(
            {
                RoundedRectangle(18).fill(LinearGradient{Gradient::evenlySpaced({Color::black, Color::hex(0x0C1F2B)}),
                                                         UnitPoint::top, UnitPoint::bottom}),
                VStack(Spacing{6},
                       {
                           Text("A title over everything").font(Font::system(13, Weight::bold)),
                           HStack(Spacing{8},
                                  {
                                      Circle().fill(Color::hex(0x66D9EF)).frame(Width{14}, Height{14}),
                                      RoundedRectangle(6)
                                          .stroke(Color::white, 3)
                                          .frame(Width{60}, Height{24})
                                          .shadow(Color::black.opacity(0.6), 6, 0, 3),
                                      Rectangle().fill(Color::white).frame(Width{30}, Height{10}).scale(1.6),
                                      Text("faded").opacity(0.5),
                                      Rectangle().stroke(Color::hex(0x3EE6A8), 4).frame(Width{24}, Height{18}),
                                  }),
                       })
                    .padding(12),
                RoundedRectangle(18).strokeBorder(Color::hex(0x66D9EF), 2),
            })
            .clip(RoundedRectangle(18))
            .frame(Width{240}, Height{100});
    return layout(scene, {240, 100}).displayList();
}

int differingPixels(const Bitmap& picture, const Bitmap& expected, const Rect& area, int scale) {
    int differing = 0;
    for (int y = static_cast<int>(area.minY() * scale); y < static_cast<int>(area.maxY() * scale); ++y) {
        for (int x = static_cast<int>(area.minX() * scale); x < static_cast<int>(area.maxX() * scale); ++x) {
            differing += picture.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}

// A window repainting one rectangle draws only what reaches it: inside that rectangle the
// picture must be the one a whole repaint gives, whatever lies beside, under or over it.
TEST(DisplayListReplay, anAreaPaintsWhatAWholeRepaintPaintsThere) {
    const DisplayList list = layeredScene();
    const Bitmap whole = renderToImage([&](Canvas& canvas, Size) { list.replay(canvas); }, {240, 100}, 2);
    std::vector<Rect> areas{Rect{10, 30, 20, 20}, Rect{70, 40, 16, 16}, Rect{140, 40, 30, 20}, Rect{0, 0, 30, 20},
                            Rect{200, 60, 40, 40}};
    // Small areas everywhere, on, beside and inside the stroked outlines, but for the scene's
    // rounded corners (where clipping to the area as well moves antialiasing by a level).
    for (double y = 0; y + 5 <= 100; y += 7) {
        for (double x = 0; x + 5 <= 240; x += 9) {
            if ((x > 18 && x + 5 < 222) || (y > 18 && y + 5 < 82)) {
                areas.push_back({x, y, 5, 5});
            }
        }
    }
    for (const Rect& area : areas) {
        SCOPED_TRACE(::testing::Message() << area.x << "," << area.y);
        Path clip;
        clip.addRect(area);
        const Bitmap part = renderToImage(
            [&](Canvas& canvas, Size) {
                canvas.clip(clip);
                list.replay(canvas, area);
            },
            {240, 100}, 2);
        EXPECT_EQ(differingPixels(part, whole, area, 2), 0);
    }
}

// A frame may start from the pixels drawn by the commands ahead of a time-driven view's and draw
// only the rest: split at any command outside a layer, the two halves paint the whole replay.
TEST(DisplayListReplay, anAreaSplitOutsideALayerPaintsWhatTheWholeReplayPaints) {
    const DisplayList list = layeredScene();
    for (const Rect& area : {Rect{60, 30, 40, 30}, Rect{140, 40, 30, 20}}) {
        Path clip;
        clip.addRect(area);
        const Bitmap whole = renderToImage(
            [&](Canvas& canvas, Size) {
                canvas.clip(clip);
                list.replay(canvas, area);
            },
            {240, 100}, 1);
        for (std::size_t split = 0; split <= list.size(); ++split) {
            if (list.isInsideLayerAt(split)) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << area.x << "," << area.y << " split at " << split);
            const Bitmap halves = renderToImage(
                [&](Canvas& canvas, Size) {
                    canvas.clip(clip);
                    list.replayBefore(canvas, area, split);
                    list.replayFrom(canvas, area, split);
                },
                {240, 100}, 1);
            EXPECT_EQ(differingPixels(halves, whole, area, 1), 0);
        }
    }
}

} // namespace
} // namespace platform::ui
