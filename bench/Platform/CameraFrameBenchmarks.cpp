// The UI thread's work per camera frame: decoding a 1280 x 720 frame into a bitmap, and
// drawing it mirrored and aspect-filled into the island's preview at 2x.
#include "Platform/UI/Camera/CameraPreview.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/Qt/VideoFrameBitmap.hpp"
#include "bench/Platform/OffscreenApplication.hpp"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace platform::ui;

QVideoFrame greyFrame(QVideoFrameFormat::PixelFormat format) {
    QVideoFrame frame(QVideoFrameFormat(QSize(1280, 720), format));
    frame.map(QVideoFrame::WriteOnly);
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        std::memset(frame.bits(plane), 0x80, std::size_t(frame.mappedBytes(plane)));
    }
    frame.unmap();
    return frame;
}

void decodeFrame(benchmark::State& state, QVideoFrameFormat::PixelFormat format) {
    platform::bench::ensureOffscreenApplication();
    const QVideoFrame frame = greyFrame(format);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bitmapFromVideoFrame(frame));
    }
}
BENCHMARK_CAPTURE(decodeFrame, yuyv, QVideoFrameFormat::Format_YUYV)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeFrame, nv12, QVideoFrameFormat::Format_NV12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeFrame, bgrx, QVideoFrameFormat::Format_BGRX8888)->Unit(benchmark::kMillisecond);

void drawPreview(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    const Bitmap frame = bitmapFromVideoFrame(greyFrame(QVideoFrameFormat::Format_YUYV));
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderToImage(CameraPreview(frame), {320, 180}, 2));
    }
}
BENCHMARK(drawPreview)->Unit(benchmark::kMillisecond);

} // namespace
