// The island's root and expanded trees written with the view layer, with placeholder
// children, to show that a described tree becomes C++ almost line for line.
#include "Platform/UI/Qt/Snapshot.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeTextSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

const test::FakeTextSystem fakeText;

enum class VisualState { collapsed, peek, expanded, dragTarget };
enum class DisplayMode { hardwareNotch, floatingPill };

struct IslandModel {
    VisualState visualState = VisualState::expanded;
    DisplayMode displayMode = DisplayMode::hardwareNotch;
    Rect notchRect{0, 0, 150, 32};
    Rect expandedRect{0, 0, 460, 240};
    bool deepAbyssGlass = true;
    bool slimWings = false;
    bool standardDensity = false;
    bool isSearchActive = false;
    int liveCount = 2;
    std::optional<std::string> toastMessage;
    bool toastIsError = false;
};

constexpr Color accent = Color::hex(0x66D9EF);
constexpr Color ground = Color::hex(0x0C1F2B);
constexpr Color textPrimary = Color::white.opacity(0.96);
constexpr Color textSecondary = Color::white.opacity(0.72);
constexpr Color success = Color::hex(0x3EE6A8);
constexpr Color warning = Color::hex(0xFFB84D);

View placeholder(const std::string& id) {
    return View(Color::clear).testId(id);
}

struct NotchIslandView {
    IslandModel model;

    bool notch() const { return model.displayMode == DisplayMode::hardwareNotch; }

    View body() const {
        return ZStack({backgroundSurface(), contentBody()})
            .frame(Frame::fill())
            .clip(islandShape())
            .overlay(borderOverlay());
    }

    Shape islandShape() const {
        struct Radii {
            double top;
            double bottom;
        };
        const Radii radii = [&]() -> Radii {
            switch (model.visualState) {
            case VisualState::collapsed:
                return {notch() ? 0.0 : 14.0, notch() ? 13.0 : 14.0};
            case VisualState::peek:
                return {notch() ? 0.0 : 14.0, notch() ? 15.0 : 16.0};
            case VisualState::expanded:
                return {notch() ? 0.0 : 18.0, 22};
            case VisualState::dragTarget:
                return {notch() ? 0.0 : 14.0, 20};
            }
            return {0, 0};
        }();
        return UnevenRoundedRectangle(radii.top, radii.bottom);
    }

    View backgroundSurface() const {
        const bool glass = model.deepAbyssGlass && model.visualState != VisualState::collapsed;
        const bool peek = model.visualState == VisualState::peek;
        return ZStack({
            View(Color::black),
            If(glass && peek,
               [&] {
                   return View(LinearGradient{Gradient::evenlySpaced({Color::black, ground.opacity(0.88)})});
               }),
            If(glass && !peek,
               [&] {
                   return View(LinearGradient{Gradient({
                       {Color::black, 0},
                       {notch() ? Color::black : Color::rgb8(5, 12, 18), notch() ? 0.16 : 0.08},
                       {Color::rgb8(7, 20, 29, 0.96), 0.45},
                       {ground.opacity(0.95), 1},
                   })});
               }),
        });
    }

    View borderOverlay() const {
        struct Border {
            Color color;
            double width;
        };
        const Border border = [&]() -> Border {
            switch (model.visualState) {
            case VisualState::collapsed:
                return {!notch()          ? Color::white.opacity(0.14)
                        : model.slimWings ? Color::white.opacity(0.05)
                                          : Color::clear,
                        0.75};
            case VisualState::peek:
                return {model.deepAbyssGlass ? accent.opacity(0.22) : Color::white.opacity(0.08), 0.75};
            case VisualState::expanded:
                return {model.deepAbyssGlass ? accent.opacity(0.28) : Color::white.opacity(0.11), 0.85};
            case VisualState::dragTarget:
                return {accent.opacity(0.9), 1.6};
            }
            return {Color::clear, 0};
        }();
        return islandShape()
            .strokeBorder(
                border.color,
                StrokeStyle{.lineWidth = border.width, .cap = LineCap::butt, .join = LineJoin::miter, .miterLimit = 10})
            .testId("border")
            .padding(Edges::top, notch() ? -(0.5 + border.width) : 0)
            .clipped(Antialiasing::off);
    }

    View contentBody() const {
        switch (model.visualState) {
        case VisualState::collapsed:
        case VisualState::peek:
            return placeholder("collapsed");
        case VisualState::expanded:
            return placeholder("expanded");
        case VisualState::dragTarget:
            return VStack(Spacing{8}, {dragTargetView()}).padding(Edges::horizontal, 16).padding(Edges::bottom, 12);
        }
        return View();
    }

    View dragTargetView() const {
        return Group({
            If(notch(), [&] { return Spacer().frame(Height{model.notchRect.height + 4}).testId("notchSpacer"); }),
            HStack(
                Spacing{10},
                {
                    Symbol("tray.and.arrow.down.fill").font(Font::system(20, Weight::semibold)).foreground(accent),
                    VStack(
                        HAlign::leading, Spacing{2},
                        {
                            Text("Drop onto DovuShelf").font(Font::system(13.5, Weight::bold)).foreground(textPrimary),
                            Text("Stage files for copy, Finder reveal, or 1-click ZIP")
                                .font(Font::system(11))
                                .foreground(textSecondary),
                        }),
                })
                .padding(Edges::horizontal, 18)
                .padding(Edges::vertical, 10)
                .background(RoundedRectangle(12).fill(accent.opacity(0.12)))
                .overlay(RoundedRectangle(12).strokeBorder(
                    accent.opacity(0.55), StrokeStyle{.lineWidth = 1.2, .miterLimit = 10, .dash = {5, 4}}))
                .testId("card"),
        });
    }
};

struct NotchExpandedView {
    IslandModel model;

    bool notch() const { return model.displayMode == DisplayMode::hardwareNotch; }
    bool wide() const { return model.expandedRect.width >= 430; }

    View body() const {
        return ZStack(Alignment::bottom, {
                                             mainColumn(),
                                             If(model.toastMessage.has_value(), [&] { return toast(); }),
                                         });
    }

    View mainColumn() const {
        return VStack(Spacing{model.standardDensity ? 9.0 : 7.0}, {header(), contentArea()})
            .padding(Edges::horizontal, model.standardDensity ? 14 : 12)
            .padding(Edges::bottom, model.standardDensity ? 12 : 10);
    }

    View header() const {
        if (notch()) {
            return Group({
                notchWingBar(),
                If(!model.isSearchActive, [&] { return HStack(Spacing{5}, {placeholder("tabStripRow")}); }),
            });
        }
        if (model.isSearchActive) {
            return Spacer().frame(Height{6});
        }
        return floatingPillHeaderBar().padding(Edges::top, model.standardDensity ? 10 : 8);
    }

    View notchWingBar() const {
        return HStack(Spacing{0},
                      {
                          HStack(Spacing{6},
                                 {
                                     placeholder("brandMark").frame(Width{13}, Height{13}),
                                     Text("DovuNotch")
                                         .font(Font::system(11, Weight::bold))
                                         .foreground(textPrimary)
                                         .lineLimit(1),
                                     If(model.liveCount >= 1 && wide(), [&] { return livePill(); }),
                                 })
                              .frame(Frame::fillWidth(Alignment::leading)),
                          View(Color::clear)
                              .frame(Width{std::max(model.notchRect.width + 14, 168.0)}, Height{1})
                              .testId("gap"),
                          HStack(Spacing{4}, {placeholder("utilityButtons").frame(Width{60}, Height{22})})
                              .frame(Frame::fillWidth(Alignment::trailing)),
                      })
            .frame(Height{std::max(model.notchRect.height, 28.0)})
            .testId("wingBar");
    }

    View livePill() const {
        return HStack(Spacing{3.5},
                      {
                          Circle().fill(accent).frame(Width{4.5}, Height{4.5}),
                          Text(std::to_string(model.liveCount))
                              .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
                              .foreground(accent),
                      })
            .padding(Edges::horizontal, 5.5)
            .padding(Edges::vertical, 1.5)
            .background(Capsule().fill(accent.opacity(0.14)))
            .testId("livePill");
    }

    View floatingPillHeaderBar() const {
        const std::vector<std::string> tabs{"suite", "media", "shelf", "mirrorCalendar"};
        return HStack(Spacing{5}, {
                                      HStack(Spacing{4}, {ForEach(
                                                             tabs, [](const std::string& tab) { return tab; },
                                                             [](const std::string& tab) {
                                                                 return placeholder(tab).frame(Width{50}, Height{24});
                                                             })}),
                                      Spacer(6),
                                      placeholder("utilityButtons").frame(Width{60}, Height{22}),
                                  });
    }

    View contentArea() const {
        return (model.isSearchActive ? placeholder("search") : placeholder("activeTab")).frame(Frame::fill());
    }

    View toast() const {
        return HStack(Spacing{6},
                      {
                          Symbol(model.toastIsError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill")
                              .font(Font::system(10.5))
                              .foreground(model.toastIsError ? warning : success),
                          Text(*model.toastMessage)
                              .font(Font::system(10.5, Weight::medium))
                              .foreground(Color::white)
                              .lineLimit(1),
                      })
            .padding(Edges::horizontal, 10)
            .padding(Edges::vertical, 5)
            .background(
                ZStack({Capsule().fill(Color::black.opacity(0.92)), Capsule().strokeBorder(accent.opacity(0.35), 0.8)}))
            .testId("toast")
            .padding(Edges::bottom, 6);
    }
};

TEST(IslandRootTree, dropPromptSitsBelowTheNotchInsideADashedCard) {
    IslandModel model;
    model.visualState = VisualState::dragTarget;
    const LayoutTree tree = layout(NotchIslandView{model}.body(), {460, 160}, fakeText);

    ASSERT_TRUE(tree.findText("Drop onto DovuShelf"));
    EXPECT_EQ(tree.find(TestId{"notchSpacer"}).frame().height, 36);
    const Rect card = tree.find(TestId{"card"}).frame();
    EXPECT_DOUBLE_EQ(card.midX(), 230);
    EXPECT_GE(card.minY(), tree.find(TestId{"notchSpacer"}).frame().maxY());
    const auto dashed = tree.find(TestId{"card"}).stroke();
    ASSERT_TRUE(dashed);
    EXPECT_EQ(dashed->dash, (std::vector<double>{5, 4}));
    EXPECT_EQ(tree.find(TestId{"border"}).stroke()->lineWidth, 1.6);
    EXPECT_EQ(*tree.findSymbol("tray.and.arrow.down.fill").foregroundColor(), accent);
}

TEST(IslandRootTree, notchBorderRisesAboveTheTopEdgeAndPillBorderDoesNot) {
    for (const DisplayMode mode : {DisplayMode::hardwareNotch, DisplayMode::floatingPill}) {
        SCOPED_TRACE(mode == DisplayMode::hardwareNotch ? "hardwareNotch" : "floatingPill");
        IslandModel model;
        model.displayMode = mode;
        const LayoutTree tree = layout(NotchIslandView{model}.body(), {460, 240}, fakeText);
        const Rect border = tree.find(TestId{"border"}).frame();
        const double rise = mode == DisplayMode::hardwareNotch ? 0.5 + 0.85 : 0;
        EXPECT_DOUBLE_EQ(border.y, -rise);
        EXPECT_DOUBLE_EQ(border.height, 240 + rise);
        EXPECT_TRUE(tree.find(TestId{"expanded"}));
    }
}

TEST(IslandRootTree, pillPromptHasNoSpacer) {
    IslandModel model;
    model.visualState = VisualState::dragTarget;
    model.displayMode = DisplayMode::floatingPill;
    const LayoutTree tree = layout(NotchIslandView{model}.body(), {460, 160}, fakeText);
    EXPECT_FALSE(tree.find(TestId{"notchSpacer"}));
    EXPECT_DOUBLE_EQ(tree.find(TestId{"card"}).frame().midY(), (160 - 12) / 2.0);
}

TEST(ExpandedTree, wingBarFlanksTheNotchAndContentFillsTheRest) {
    IslandModel model;
    const LayoutTree tree = layout(NotchExpandedView{model}.body(), {460, 240}, fakeText);
    EXPECT_EQ(tree.find(TestId{"wingBar"}).frame(), (Rect{12, 0, 436, 32}));
    EXPECT_EQ(tree.find(TestId{"gap"}).frame().width, 168);
    EXPECT_DOUBLE_EQ(tree.find(TestId{"utilityButtons"}).frame().maxX(), 448);
    EXPECT_TRUE(tree.find(TestId{"livePill"}));
    const Rect content = tree.find(TestId{"activeTab"}).frame();
    EXPECT_DOUBLE_EQ(content.maxY(), 230);
    EXPECT_DOUBLE_EQ(content.width, 436);
}

TEST(ExpandedTree, narrowIslandHidesTheLivePillAndSmallNotchKeepsMinimums) {
    IslandModel model;
    model.expandedRect.width = 429;
    model.notchRect = {0, 0, 100, 20};
    const LayoutTree tree = layout(NotchExpandedView{model}.body(), {429, 240}, fakeText);
    EXPECT_FALSE(tree.find(TestId{"livePill"}));
    EXPECT_EQ(tree.find(TestId{"gap"}).frame().width, 168);
    EXPECT_EQ(tree.find(TestId{"wingBar"}).frame().height, 28);
}

TEST(ExpandedTree, toastSitsAtTheBottomCentreOnOneLine) {
    IslandModel model;
    model.toastMessage = "Copied 3 files to the shelf and a very long tail that cannot fit in the island at all";
    model.toastIsError = true;
    const LayoutTree tree = layout(NotchExpandedView{model}.body(), {460, 240}, fakeText);
    const Rect toast = tree.find(TestId{"toast"}).frame();
    EXPECT_DOUBLE_EQ(toast.midX(), 230);
    EXPECT_DOUBLE_EQ(toast.maxY(), 234);
    EXPECT_LE(toast.width, 460);
    EXPECT_EQ(tree.findText(*model.toastMessage).textLayout()->lines.size(), 1u);
    EXPECT_TRUE(tree.findSymbol("exclamationmark.triangle.fill"));
}

TEST(ExpandedTree, pillHeaderCollapsesToAGapWhileSearching) {
    IslandModel model;
    model.displayMode = DisplayMode::floatingPill;
    model.isSearchActive = true;
    const LayoutTree tree = layout(NotchExpandedView{model}.body(), {460, 240}, fakeText);
    EXPECT_FALSE(tree.find(TestId{"suite"}));
    EXPECT_DOUBLE_EQ(tree.find(TestId{"search"}).frame().minY(), 6 + 7);
}

// Renders both trees with the system font; DOVU_SNAPSHOT_DIR keeps the PNGs for looking.
TEST(IslandTreeSnapshot, rendersBothTreesHeadless) {
    IslandModel prompt;
    prompt.visualState = VisualState::dragTarget;
    IslandModel expanded;
    expanded.toastMessage = "Copied to the shelf";
    const std::pair<const char*, View> scenes[] = {
        {"island-drop-prompt", NotchIslandView{prompt}.body()},
        {"island-expanded", NotchIslandView{expanded}.body().overlay(NotchExpandedView{expanded}.body())},
    };
    for (const auto& [name, view] : scenes) {
        SCOPED_TRACE(name);
        const Bitmap image = renderToImage(view, {460, 160}, 2);
        ASSERT_EQ(image.width(), 920);
        EXPECT_EQ(image.pixel(460, 150) >> 24, 255u);
        if (const char* folder = std::getenv("DOVU_SNAPSHOT_DIR")) {
            EXPECT_TRUE(writePng(image, std::string(folder) + "/" + name + ".png"));
        }
    }
}

} // namespace
} // namespace platform::ui
