#include "Platform/UI/Qt/VideoFrameBitmap.hpp"

#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::ui {
namespace {

// BT.601 in integer steps of 1/256, for video-range and full-range samples.
struct YuvCoefficients {
    int luma;
    int lumaOffset;
    int redFromV;
    int greenFromU;
    int greenFromV;
    int blueFromU;
};
constexpr YuvCoefficients videoRange{298, 16, 409, 100, 208, 516};
constexpr YuvCoefficients fullRange{256, 0, 359, 88, 183, 454};

inline std::uint32_t channel(int value) {
    return std::uint32_t(std::clamp((value + 128) >> 8, 0, 255));
}

inline std::uint32_t opaque(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

inline std::uint32_t fromYuv(int y, int u, int v, const YuvCoefficients& k) {
    const int luma = k.luma * (y - k.lumaOffset);
    const int d = u - 128;
    const int e = v - 128;
    return opaque(channel(luma + k.redFromV * e), channel(luma - k.greenFromU * d - k.greenFromV * e),
                  channel(luma + k.blueFromU * d));
}

struct ByteOrder {
    int red;
    int green;
    int blue;
};

void convertPackedRgb(const QVideoFrame& frame, ByteOrder order, std::uint32_t* out) {
    const int width = frame.width();
    for (int row = 0; row < frame.height(); ++row) {
        const uchar* line = frame.bits(0) + std::ptrdiff_t(row) * frame.bytesPerLine(0);
        for (int column = 0; column < width; ++column) {
            const uchar* pixel = line + column * 4;
            *out++ = opaque(pixel[order.red], pixel[order.green], pixel[order.blue]);
        }
    }
}

// Two pixels share one U and one V sample: offsets of Y0, U, Y1, V in each 4-byte group.
struct PackedYuvOrder {
    int firstLuma;
    int u;
    int secondLuma;
    int v;
};

void convertPacked422(const QVideoFrame& frame, PackedYuvOrder order, const YuvCoefficients& k, std::uint32_t* out) {
    const int width = frame.width();
    for (int row = 0; row < frame.height(); ++row) {
        const uchar* line = frame.bits(0) + std::ptrdiff_t(row) * frame.bytesPerLine(0);
        for (int column = 0; column < width; ++column) {
            const uchar* pair = line + (column / 2) * 4;
            const int luma = pair[column % 2 == 0 ? order.firstLuma : order.secondLuma];
            *out++ = fromYuv(luma, pair[order.u], pair[order.v], k);
        }
    }
}

// 4:2:0 with chroma either interleaved in one plane (step 2) or in two planes (step 1).
struct ChromaPlanes {
    int uPlane;
    int uOffset;
    int vPlane;
    int vOffset;
    int step;
};

void convertPlanar420(const QVideoFrame& frame, ChromaPlanes chroma, const YuvCoefficients& k, std::uint32_t* out) {
    const int width = frame.width();
    for (int row = 0; row < frame.height(); ++row) {
        const uchar* lumaLine = frame.bits(0) + std::ptrdiff_t(row) * frame.bytesPerLine(0);
        const uchar* uLine =
            frame.bits(chroma.uPlane) + std::ptrdiff_t(row / 2) * frame.bytesPerLine(chroma.uPlane) + chroma.uOffset;
        const uchar* vLine =
            frame.bits(chroma.vPlane) + std::ptrdiff_t(row / 2) * frame.bytesPerLine(chroma.vPlane) + chroma.vOffset;
        for (int column = 0; column < width; ++column) {
            const int sample = (column / 2) * chroma.step;
            *out++ = fromYuv(lumaLine[column], uLine[sample], vLine[sample], k);
        }
    }
}

void convertGrey(const QVideoFrame& frame, std::uint32_t* out) {
    for (int row = 0; row < frame.height(); ++row) {
        const uchar* line = frame.bits(0) + std::ptrdiff_t(row) * frame.bytesPerLine(0);
        for (int column = 0; column < frame.width(); ++column) {
            *out++ = opaque(line[column], line[column], line[column]);
        }
    }
}

// Decodes straight into `out`; false for formats left to Qt.
bool convertDirectly(const QVideoFrame& frame, std::uint32_t* out) {
    const auto& k = frame.surfaceFormat().colorRange() == QVideoFrameFormat::ColorRange_Full ? fullRange : videoRange;
    using F = QVideoFrameFormat::PixelFormat;
    switch (frame.pixelFormat()) {
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
        convertPackedRgb(frame, {2, 1, 0}, out);
        return true;
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
        convertPackedRgb(frame, {1, 2, 3}, out);
        return true;
    case F::Format_RGBA8888:
    case F::Format_RGBX8888:
        convertPackedRgb(frame, {0, 1, 2}, out);
        return true;
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
        convertPackedRgb(frame, {3, 2, 1}, out);
        return true;
    case F::Format_YUYV:
        convertPacked422(frame, {0, 1, 2, 3}, k, out);
        return true;
    case F::Format_UYVY:
        convertPacked422(frame, {1, 0, 3, 2}, k, out);
        return true;
    case F::Format_NV12:
        convertPlanar420(frame, {1, 0, 1, 1, 2}, k, out);
        return true;
    case F::Format_NV21:
        convertPlanar420(frame, {1, 1, 1, 0, 2}, k, out);
        return true;
    case F::Format_YUV420P:
        convertPlanar420(frame, {1, 0, 2, 0, 1}, k, out);
        return true;
    case F::Format_YV12:
        convertPlanar420(frame, {2, 0, 1, 0, 1}, k, out);
        return true;
    case F::Format_Y8:
        convertGrey(frame, out);
        return true;
    default:
        return false;
    }
}

// Compressed and rarer formats: Qt decodes into an image first, which costs a second copy.
Bitmap convertThroughQt(const QVideoFrame& frame) {
    QImage image = frame.toImage();
    if (image.isNull()) {
        return {};
    }
    image.convertTo(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels(std::size_t(image.width()) * std::size_t(image.height()));
    for (int row = 0; row < image.height(); ++row) {
        std::memcpy(pixels.data() + std::size_t(row) * std::size_t(image.width()), image.constScanLine(row),
                    std::size_t(image.width()) * 4);
    }
    return Bitmap(image.width(), image.height(), std::move(pixels));
}

} // namespace

Bitmap bitmapFromVideoFrame(const QVideoFrame& source) {
    QVideoFrame frame = source;
    if (!frame.isValid() || frame.width() <= 0 || frame.height() <= 0) {
        return {};
    }
    if (!frame.map(QVideoFrame::ReadOnly)) {
        return convertThroughQt(source);
    }
    std::vector<std::uint32_t> pixels(std::size_t(frame.width()) * std::size_t(frame.height()));
    const bool converted = convertDirectly(frame, pixels.data());
    const int width = frame.width();
    const int height = frame.height();
    frame.unmap();
    if (!converted) {
        return convertThroughQt(source);
    }
    return Bitmap(width, height, std::move(pixels));
}

} // namespace platform::ui
