// Layout and painting of a tree the size of the expanded island (about 150 nodes) at 2x, the
// work of one animation frame.
#include "Platform/UI/Qt/QtCanvas.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "bench/Platform/OffscreenApplication.hpp"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform::ui;

constexpr Color accent = Color::hex(0x66D9EF);
constexpr platform::Size islandSize{460, 240};
constexpr double displayScale = 2;

View iconButton(const std::string& symbol, bool active) {
    return Symbol(symbol)
        .font(Font::system(11, Weight::semibold))
        .foreground(active ? accent : Color::white.opacity(0.8))
        .frame(Width{22}, Height{22})
        .background(Circle().fill(Color::white.opacity(active ? 0.16 : 0.08)))
        .overlay(Circle().strokeBorder(Color::white.opacity(0.12), 0.6));
}

View tabPill(const std::string& title, const std::string& symbol, bool active) {
    return HStack(Spacing{4},
                  {
                      Symbol(symbol).font(Font::system(10, Weight::semibold)),
                      Text(title).font(Font::system(10.5, Weight::semibold)).lineLimit(1),
                  })
        .foreground(active ? Color::black : Color::white.opacity(0.78))
        .padding(Edges::horizontal, 9)
        .padding(Edges::vertical, 5)
        .background(Capsule().fill(active ? ShapeStyle(accent) : ShapeStyle(Color::white.opacity(0.07))));
}

View card(int index) {
    return VStack(HAlign::leading, Spacing{4},
                  {
                      HStack(Spacing{5},
                             {
                                 Symbol("bolt.fill").font(Font::system(10, Weight::bold)).foreground(accent),
                                 Text("Sibling app " + std::to_string(index))
                                     .font(Font::system(11, Weight::semibold))
                                     .lineLimit(1),
                                 Spacer(4),
                                 Circle().fill(Color::hex(0x3EE6A8)).frame(Width{5}, Height{5}),
                             }),
                      Text("Live status line " + std::to_string(index * 7) + " items")
                          .font(Font::system(10))
                          .foreground(Color::white.opacity(0.72))
                          .lineLimit(1)
                          .truncation(TruncationMode::tail),
                      Text(std::to_string(index * 13) + "%").font(Font::system(15, Weight::bold).monospacedDigit()),
                  })
        .padding(8)
        .frame(Frame::fillWidth(Alignment::leading))
        .background(RoundedRectangle(10).fill(Color::white.opacity(0.05)))
        .overlay(RoundedRectangle(10).strokeBorder(Color::white.opacity(0.08), 0.7));
}

View expandedIsland() {
    const std::vector<std::pair<std::string, std::string>> tabs{{"Suite", "square.grid.2x2.fill"},
                                                                {"Media", "music.note"},
                                                                {"Shelf", "tray.full.fill"},
                                                                {"Meet & Cam", "video.fill"}};
    const std::vector<int> rows{0, 1, 2};
    const View header = HStack(Spacing{0},
                               {
                                   HStack(Spacing{6},
                                          {
                                              Circle().fill(accent).frame(Width{13}, Height{13}),
                                              Text("DovuNotch").font(Font::system(11, Weight::bold)),
                                          })
                                       .frame(Frame::fillWidth(Alignment::leading)),
                                   View(Color::clear).frame(Width{168}, Height{1}),
                                   HStack(Spacing{4}, {iconButton("magnifyingglass", false),
                                                       iconButton("pin.fill", true), iconButton("gearshape", false)})
                                       .frame(Frame::fillWidth(Alignment::trailing)),
                               })
                            .frame(Height{32});
    const View tabStrip =
        HStack(Spacing{4}, {ForEach(
                               tabs, [](const auto& tab) { return tab.first; },
                               [&](const auto& tab) { return tabPill(tab.first, tab.second, tab.first == "Suite"); })});
    const View grid = VStack(Spacing{6}, {ForEach(
                                             rows, [](int row) { return row; },
                                             [](int row) {
                                                 return HStack(Spacing{6}, {card(row * 2), card(row * 2 + 1)});
                                             })});
    const View toast = HStack(Spacing{6},
                              {
                                  Symbol("checkmark.circle.fill").font(Font::system(10.5)),
                                  Text("Copied to the shelf").font(Font::system(10.5, Weight::medium)).lineLimit(1),
                              })
                           .padding(Edges::horizontal, 10)
                           .padding(Edges::vertical, 5)
                           .background(Capsule().fill(Color::black.opacity(0.92)))
                           .padding(Edges::bottom, 6);
    const View surface = ZStack(
        {View(Color::black), View(LinearGradient{Gradient::evenlySpaced({Color::black, Color::hex(0x0C1F2B, 0.95)})})});
    return ZStack(Alignment::bottom,
                  {
                      surface,
                      VStack(Spacing{7}, {header, tabStrip, grid.frame(Frame::fill(Alignment::top))})
                          .padding(Edges::horizontal, 12)
                          .padding(Edges::bottom, 10),
                      toast,
                  })
        .frame(Frame::fill())
        .clip(UnevenRoundedRectangle(0, 22))
        .overlay(UnevenRoundedRectangle(0, 22).strokeBorder(accent.opacity(0.28), 0.85));
}

std::size_t countElements(const Element& element) {
    std::size_t count = 1;
    for (const auto& child : element.children) {
        count += countElements(*child);
    }
    return count;
}

// Building the tree and laying it out: what a rebuild costs before painting.
void layoutExpandedIsland(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    std::size_t nodes = 0;
    for (auto _ : state) {
        const LayoutTree tree = layout(expandedIsland(), islandSize);
        nodes = countElements(*tree.root().element());
        benchmark::DoNotOptimize(tree.root().frame());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(layoutExpandedIsland)->Unit(benchmark::kMicrosecond);

// Turning the laid-out tree into its display list and replaying it at 2x.
void paintExpandedIsland(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    const LayoutTree tree = layout(expandedIsland(), islandSize);
    QImage image(static_cast<int>(islandSize.width * displayScale), static_cast<int>(islandSize.height * displayScale),
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        const DisplayList list = tree.displayList();
        QPainter painter(&image);
        QtCanvas canvas(painter, islandSize, displayScale);
        list.replay(canvas);
        state.counters["commands"] = static_cast<double>(list.size());
    }
}
BENCHMARK(paintExpandedIsland)->Unit(benchmark::kMicrosecond);

} // namespace
