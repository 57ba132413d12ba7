#include "Platform/UI/Qt/VideoFrameBitmap.hpp"

#include <gtest/gtest.h>

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

namespace platform::ui {
namespace {

using Format = QVideoFrameFormat::PixelFormat;

struct Rgb {
    int red, green, blue;
};
struct Yuv {
    int y, u, v;
};

// BT.601 video range, as a camera sends them.
constexpr Yuv redYuv{81, 90, 240};
constexpr Yuv blueYuv{41, 240, 110};
constexpr Rgb red{255, 0, 0};
constexpr Rgb blue{0, 0, 255};

constexpr int frameWidth = 4;
constexpr int frameHeight = 2;

// Left half red, right half blue.
bool isLeft(int column) {
    return column < frameWidth / 2;
}

using Writer = std::function<void(QVideoFrame&)>;

Writer packedRgb(std::array<int, 3> redGreenBlueOffsets) {
    return [=](QVideoFrame& frame) {
        for (int row = 0; row < frameHeight; ++row) {
            for (int column = 0; column < frameWidth; ++column) {
                uchar* pixel = frame.bits(0) + row * frame.bytesPerLine(0) + column * 4;
                const Rgb colour = isLeft(column) ? red : blue;
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0xFF;
                pixel[redGreenBlueOffsets[0]] = uchar(colour.red);
                pixel[redGreenBlueOffsets[1]] = uchar(colour.green);
                pixel[redGreenBlueOffsets[2]] = uchar(colour.blue);
            }
        }
    };
}

// Offsets of Y0, U, Y1, V in each pair of pixels.
Writer packedYuv(std::array<int, 4> offsets) {
    return [=](QVideoFrame& frame) {
        for (int row = 0; row < frameHeight; ++row) {
            for (int pair = 0; pair < frameWidth / 2; ++pair) {
                uchar* group = frame.bits(0) + row * frame.bytesPerLine(0) + pair * 4;
                const Yuv colour = isLeft(pair * 2) ? redYuv : blueYuv;
                group[offsets[0]] = group[offsets[2]] = uchar(colour.y);
                group[offsets[1]] = uchar(colour.u);
                group[offsets[3]] = uchar(colour.v);
            }
        }
    };
}

// Chroma planes and byte offsets of U and V, with `step` bytes between samples.
Writer planarYuv(int uPlane, int uOffset, int vPlane, int vOffset, int step) {
    return [=](QVideoFrame& frame) {
        for (int row = 0; row < frameHeight; ++row) {
            for (int column = 0; column < frameWidth; ++column) {
                frame.bits(0)[row * frame.bytesPerLine(0) + column] = uchar((isLeft(column) ? redYuv : blueYuv).y);
            }
        }
        for (int sample = 0; sample < frameWidth / 2; ++sample) {
            const Yuv colour = isLeft(sample * 2) ? redYuv : blueYuv;
            frame.bits(uPlane)[sample * step + uOffset] = uchar(colour.u);
            frame.bits(vPlane)[sample * step + vOffset] = uchar(colour.v);
        }
    };
}

struct FormatCase {
    std::string name;
    Format format;
    Writer write;
};

class VideoFrameBitmapFormats : public testing::TestWithParam<FormatCase> {};

void expectNear(std::uint32_t pixel, Rgb expected) {
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), expected.red, 6);
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), expected.green, 6);
    EXPECT_NEAR(int(pixel & 0xFF), expected.blue, 6);
}

TEST_P(VideoFrameBitmapFormats, decodesLeftRedRightBlueIntoOpaquePixels) {
    QVideoFrame frame(QVideoFrameFormat(QSize(frameWidth, frameHeight), GetParam().format));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    GetParam().write(frame);
    frame.unmap();

    const Bitmap bitmap = bitmapFromVideoFrame(frame);
    ASSERT_EQ(bitmap.width(), frameWidth);
    ASSERT_EQ(bitmap.height(), frameHeight);
    for (int row = 0; row < frameHeight; ++row) {
        for (int column = 0; column < frameWidth; ++column) {
            SCOPED_TRACE(testing::Message() << "pixel " << column << "," << row);
            expectNear(bitmap.pixel(column, row), isLeft(column) ? red : blue);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VideoFrameBitmap, VideoFrameBitmapFormats,
                         testing::Values(FormatCase{"bgrx", Format::Format_BGRX8888, packedRgb({2, 1, 0})},
                                         FormatCase{"xrgb", Format::Format_XRGB8888, packedRgb({1, 2, 3})},
                                         FormatCase{"rgba", Format::Format_RGBA8888, packedRgb({0, 1, 2})},
                                         FormatCase{"xbgr", Format::Format_XBGR8888, packedRgb({3, 2, 1})},
                                         FormatCase{"yuyv", Format::Format_YUYV, packedYuv({0, 1, 2, 3})},
                                         FormatCase{"uyvy", Format::Format_UYVY, packedYuv({1, 0, 3, 2})},
                                         FormatCase{"nv12", Format::Format_NV12, planarYuv(1, 0, 1, 1, 2)},
                                         FormatCase{"nv21", Format::Format_NV21, planarYuv(1, 1, 1, 0, 2)},
                                         FormatCase{"yuv420p", Format::Format_YUV420P, planarYuv(1, 0, 2, 0, 1)},
                                         FormatCase{"yv12", Format::Format_YV12, planarYuv(2, 0, 1, 0, 1)}),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(VideoFrameBitmap, anInvalidFrameGivesAnEmptyBitmap) {
    EXPECT_TRUE(bitmapFromVideoFrame(QVideoFrame()).isNull());
}

} // namespace
} // namespace platform::ui
