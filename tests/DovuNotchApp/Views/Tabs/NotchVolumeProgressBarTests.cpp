#include "DovuNotchApp/Views/Tabs/NotchVolumeProgressBar.hpp"

#include "DovuNotchApp/Views/Tabs/TabTestModel.hpp"
#include "Platform/Core/Threading/ManualMainQueue.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace notch {
namespace {

using namespace platform::ui;
using platform::Point;
using platform::Rect;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;

const Color accent = Color::hex(0x66D9EF);
constexpr Size barSize{112, 20};

LayoutTree barTree(double volume) {
    return tabtest::laidOut(NotchVolumeProgressBar{volume, accent, {}}.body(), barSize);
}

TEST(NotchVolumeProgressBar, iconFillAndPercentFollowTheShownValue) {
    struct Row {
        const char* name;
        double volume;
        const char* symbol;
        bool danger;
        std::optional<double> fillFraction; // none: no fill at all
        double minimumFill;
        const char* percent;
    };
    const Row rows[] = {
        {"silent", 0, "speaker.slash.fill", true, std::nullopt, 0, "0%"},
        {"onePercent", 0.01, "speaker.slash.fill", true, 0.01, 0, "1%"},
        {"twoPercent", 0.02, "speaker.wave.2.fill", false, 0.02, 5, "2%"},
        {"roundsUpBesideTheSlash", 0.006, "speaker.slash.fill", true, 0.006, 0, "1%"},
        {"aboveOne", 1.7, "speaker.wave.2.fill", false, 1, 5, "100%"},
        {"belowZero", -0.4, "speaker.slash.fill", true, std::nullopt, 0, "0%"},
        {"notANumber", std::numeric_limits<double>::quiet_NaN(), "speaker.slash.fill", true, std::nullopt, 0, "0%"},
        {"half", 0.855, "speaker.wave.2.fill", false, 0.855, 5, "86%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto tree = barTree(row.volume);
        const auto icon = tree.findSymbol(row.symbol);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon.foregroundColor(), row.danger ? tokens::danger : accent);
        EXPECT_TRUE(tree.findText(row.percent));
        const auto fill = tree.find(TestId{"volumeFill"});
        ASSERT_EQ(bool(fill), row.fillFraction.has_value());
        if (row.fillFraction) {
            const double width = tree.find(TestId{"volumeBar"}).frame().width;
            EXPECT_DOUBLE_EQ(fill.frame().width, std::max(width * *row.fillFraction, row.minimumFill));
        }
    }
}

// A bar on a host, driven by the pointer as a window would drive it.
struct HostedBar {
    platform::ManualMainQueue mainQueue;
    std::vector<double> commits;
    double volume = 0.5;
    ViewHost host{[this] {
                      return NotchVolumeProgressBar{volume, accent, [this](double v) { commits.push_back(v); }}.body();
                  },
                  mainQueue, tabtest::tabFakeText};
    Interaction interaction;

    const LayoutTree& tree() {
        mainQueue.drain();
        return host.layout(barSize, interaction.environment());
    }
    Rect area() { return tree().find(TestId{"volumeBar"}).frame(); }
    Point at(double x) { return {area().x + x, area().center().y}; }
    std::string percent() {
        for (const std::string& text : tree().texts()) {
            if (!text.empty() && text.back() == '%') {
                return text;
            }
        }
        return {};
    }
};

TEST(NotchVolumeProgressBar, dragFollowsThePointerAndCommitsOnceAtTheEnd) {
    HostedBar bar;
    const double width = bar.area().width;
    bar.interaction.pointerPressed(bar.tree(), bar.at(width * 0.2));
    bar.interaction.pointerMoved(bar.tree(), bar.at(width * 0.6));
    EXPECT_EQ(bar.percent(), "60%");
    bar.interaction.pointerMoved(bar.tree(), bar.at(width * 0.9));
    EXPECT_TRUE(bar.commits.empty());
    bar.interaction.pointerReleased(bar.tree(), bar.at(width * 0.75));
    ASSERT_EQ(bar.commits.size(), 1u);
    EXPECT_DOUBLE_EQ(bar.commits[0], 0.75);
    EXPECT_EQ(bar.percent(), "50%"); // the owner's volume again until it republishes
}

TEST(NotchVolumeProgressBar, endsClampToTheBar) {
    struct Row {
        const char* name;
        double pressAt; // fraction of the width
        double releaseAt;
        double committed;
    };
    for (const Row& row : {Row{"clickLeadingEdge", 0, 0, 0}, Row{"clickTrailingEdge", 1, 1, 1},
                           Row{"beyondTrailing", 0.5, 1.8, 1}, Row{"leftOfArea", 0.5, -0.5, 0}}) {
        SCOPED_TRACE(row.name);
        HostedBar bar;
        const double width = bar.area().width;
        bar.interaction.pointerPressed(bar.tree(), bar.at(width * row.pressAt - (row.pressAt == 1 ? 0.001 : 0)));
        bar.interaction.pointerReleased(bar.tree(), bar.at(width * row.releaseAt));
        ASSERT_EQ(bar.commits.size(), 1u);
        EXPECT_NEAR(bar.commits[0], row.committed, 1e-4);
    }
}

TEST(NotchVolumeProgressBar, lostPointerGrabEndsTheDragWhereItWas) {
    HostedBar bar;
    const double width = bar.area().width;
    bar.interaction.pointerPressed(bar.tree(), bar.at(width * 0.1));
    bar.interaction.pointerMoved(bar.tree(), bar.at(width * 0.3));
    EXPECT_EQ(bar.percent(), "30%");
    bar.interaction.pointerCancelled();
    ASSERT_EQ(bar.commits.size(), 1u);
    EXPECT_DOUBLE_EQ(bar.commits[0], 0.3);
    EXPECT_EQ(bar.percent(), "50%");
    // A later move without a press drags nothing.
    bar.interaction.pointerMoved(bar.tree(), bar.at(width * 0.9));
    EXPECT_EQ(bar.percent(), "50%");
    EXPECT_EQ(bar.commits.size(), 1u);
}

} // namespace
} // namespace notch
