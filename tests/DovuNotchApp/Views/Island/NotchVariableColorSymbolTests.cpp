#include "DovuNotchApp/Views/Island/NotchVariableColorSymbol.hpp"

#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/Animation/Animation.hpp"
#include "Platform/UI/Qt/QtTextSystem.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Symbols/SymbolTable.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/GuiApplication.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace notch {
namespace {

using namespace platform::ui;
using platform::Size;

const Font waveformFont = Font::system(16, Weight::semibold);
constexpr double sweepSeconds = 1.2;
constexpr double bandShare = 0.45;
constexpr double appearedAt = 100;

// The playing waveform on a clock the test moves, drawn as the app draws it, with the parts the
// app's text system finds in it.
class VariableColorSymbol : public ::testing::Test {
protected:
    void SetUp() override { platform::test::ensureGuiApplication(); }

    std::vector<SymbolPart> parts() const {
        return QtTextSystem::shared().symbolParts(lookupSymbol("waveform")->codepoint, waveformFont.size,
                                                  waveformFont.weight);
    }

    // Which parts are drawn lit at `seconds`: the lit colour is opaque, the resting one faint.
    std::vector<bool> litAt(double seconds) {
        now = seconds;
        queue.drain();
        host.layout(size, environment);
        constexpr double scale = 4;
        const Bitmap image =
            renderToImage([this](Canvas& canvas, Size) { host.displayList().replay(canvas); }, size, scale);
        std::vector<bool> lit;
        for (const SymbolPart& part : parts()) {
            const int x = static_cast<int>(part.centre() * image.width());
            double alpha = 0;
            for (int y = 0; y < image.height(); ++y) {
                alpha = std::max(alpha, image.colorAt(x, y).alpha);
            }
            EXPECT_GT(alpha, 0.25) << "every part shows, lit or resting";
            lit.push_back(alpha > 0.7);
        }
        return lit;
    }

    // When the band's leading edge has crossed `share` of the symbol's width.
    static double bandAt(double share) { return appearedAt + share / (1 + bandShare) * sweepSeconds; }

    double now = 0;
    platform::ManualMainQueue queue;
    ViewHost host{[] {
                      return variableColorSymbol("waveform", waveformFont, Color{1, 0.5, 0, 1});
                  },
                  queue, QtTextSystem::shared(), [this] { return now; }};
    // The symbol's own box.
    Size size{waveformFont.size * 1.2, waveformFont.size * 1.2};
    EnvironmentValues environment;
};

TEST_F(VariableColorSymbol, lightsTheWaveformsBarsInTurnWhileTheBandCoversThem) {
    ASSERT_EQ(parts().size(), 5u);
    litAt(appearedAt);
    struct Row {
        double bandEnd;
        std::vector<bool> lit;
    };
    for (const Row& row : {Row{0.1, {false, false, false, false, false}}, Row{0.25, {true, false, false, false, false}},
                           Row{0.55, {true, true, true, false, false}}, Row{0.9, {false, false, true, true, true}},
                           Row{1.2, {false, false, false, false, true}}, Row{1.4, {false, false, false, false, false}},
                           Row{0.25 + 1 + bandShare, {true, false, false, false, false}}}) {
        SCOPED_TRACE(row.bandEnd);
        EXPECT_EQ(litAt(bandAt(row.bandEnd)), row.lit);
    }
}

TEST_F(VariableColorSymbol, asksForAFrameOnlyWhenAPartGoesOnOrOff) {
    std::vector<bool> shown = litAt(appearedAt);
    int frames = 0;
    while (host.nextChange() && *host.nextChange() < appearedAt + 2 * sweepSeconds) {
        const std::vector<bool> next = litAt(*host.nextChange());
        EXPECT_NE(next, shown) << "frame " << frames << " at " << now;
        shown = next;
        ++frames;
    }
    EXPECT_EQ(frames, 2 * 2 * static_cast<int>(parts().size())) << "each part on and off once a sweep";
}

TEST_F(VariableColorSymbol, withReducedMotionTheWholeSymbolIsLitAndStill) {
    environment.set(reduceMotionKey, true);
    for (const double seconds : {appearedAt, bandAt(0.55)}) {
        EXPECT_EQ(litAt(seconds), std::vector<bool>(parts().size(), true));
        EXPECT_FALSE(host.isAnimating());
    }
}

} // namespace
} // namespace notch
