#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/Qt/QtTextSystem.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform::ui {
namespace {

int redAt(const Bitmap& image, Point point) {
    return static_cast<int>((image.pixel(static_cast<int>(point.x), static_cast<int>(point.y)) >> 16) & 0xFF);
}

// A toast sliding up from the bottom edge while it fades in, painted half way through;
// DOVU_SNAPSHOT_DIR keeps the frames for looking.
TEST(AnimationDemo, aToastHalfWayInPaintsMovedAndHalfFaded) {
    bool shown = false;
    double now = 0;
    ManualMainQueue queue;
    const Size size{200, 100};
    ViewHost host(
        [&] {
            return ZStack(Alignment::bottom,
                          {
                              View(Color::black),
                              If(shown,
                                 [] {
                                     return Capsule()
                                         .fill(Color::white)
                                         .frame(Width{120}, Height{30})
                                         .padding(Edges::bottom, 10)
                                         .transition(Transition::opacity().combined(Transition::move(Edge::bottom)));
                                 }),
                          });
        },
        queue, QtTextSystem::shared(), [&] { return now; });
    host.layout(size);
    withAnimation(Animation::linear(1), [&] {
        shown = true;
        host.invalidate();
    });
    host.layout(size);
    const auto paintAt = [&](double seconds, const char* name) {
        now = seconds;
        const DisplayList list = host.layout(size).displayList();
        const Bitmap image = renderToImage([&](Canvas& canvas, Size) { list.replay(canvas); }, size);
        if (const char* folder = std::getenv("DOVU_SNAPSHOT_DIR")) {
            EXPECT_TRUE(writePng(image, std::string(folder) + "/" + name + ".png"));
        }
        return image;
    };

    // At rest the toast spans y 60 to 90; half way it is 20 points lower and half faded.
    const Bitmap midway = paintAt(0.5, "toast-midway");
    EXPECT_LT(redAt(midway, {100, 75}), 10) << "not there yet";
    EXPECT_NEAR(redAt(midway, {100, 95}), 128, 12);
    const Bitmap end = paintAt(1, "toast-end");
    EXPECT_GT(redAt(end, {100, 75}), 245);
    EXPECT_LT(redAt(end, {100, 95}), 10);
}

} // namespace
} // namespace platform::ui
