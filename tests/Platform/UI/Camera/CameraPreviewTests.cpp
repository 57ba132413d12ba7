#include "Platform/UI/Camera/CameraPreview.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform::ui {
namespace {

TEST(CameraPreview, aspectFillCoversTheBoundsAndCentresTheOverflow) {
    struct Case {
        const char* name;
        Size image;
        Rect bounds;
        Rect expected;
    };
    const Case cases[] = {
        {"wider image crops left and right",
         {640, 480},
         {0, 0, 100, 100},
         {-16.666666666666671, 0, 133.33333333333334, 100}},
        {"taller image crops top and bottom", {480, 640}, {10, 20, 300, 100}, {10, -130, 300, 400}},
        {"same aspect fills exactly", {1280, 720}, {0, 0, 320, 180}, {0, 0, 320, 180}},
        {"no image keeps the bounds", {0, 0}, {0, 0, 50, 40}, {0, 0, 50, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect fill = aspectFillRect(c.image, c.bounds);
        EXPECT_DOUBLE_EQ(fill.x, c.expected.x);
        EXPECT_DOUBLE_EQ(fill.y, c.expected.y);
        EXPECT_DOUBLE_EQ(fill.width, c.expected.width);
        EXPECT_DOUBLE_EQ(fill.height, c.expected.height);
    }
}

// A 4 x 2 frame: red on the left half, blue on the right.
Bitmap redLeftBlueRight() {
    constexpr std::uint32_t red = 0xFFFF0000;
    constexpr std::uint32_t blue = 0xFF0000FF;
    return Bitmap(4, 2, std::vector<std::uint32_t>{red, red, blue, blue, red, red, blue, blue});
}

TEST(CameraPreview, drawsTheFrameMirroredAndAspectFilledInsideItsFrame) {
    // A 2:1 frame in a square: the middle half of the frame fills it, flipped left to right.
    const Bitmap image = renderToImage(CameraPreview(redLeftBlueRight()), {40, 40});
    ASSERT_EQ(image.width(), 40);
    EXPECT_EQ(image.pixel(4, 20), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(35, 20), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(4, 1), 0xFF0000FFu) << "the frame covers the whole view";
}

TEST(CameraPreview, isBlackWithoutAFrame) {
    const Bitmap image = renderToImage(CameraPreview({}), {20, 10});
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.pixel(19, 9), 0xFF000000u);
}

} // namespace
} // namespace platform::ui
