// Layout of a long list in a scroll view of bounded height (a model catalogue): a lazy stack
// should cost the rows in view, not the rows in the list.
#include "Platform/UI/Views/ViewLayer.hpp"
#include "bench/Platform/OffscreenApplication.hpp"

#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace platform::ui;

View modelRow(int index) {
    return HStack(Spacing{8},
                  {
                      Symbol("cpu.fill").font(Font::system(11)),
                      Text("Model " + std::to_string(index)).font(Font::system(11.5)).lineLimit(1),
                      Spacer(),
                      Text("8 GB").font(Font::system(10)),
                  })
        .padding(Edges::horizontal, 10)
        .frame(Height{28});
}

void lazyListLayout(benchmark::State& state) {
    platform::bench::ensureOffscreenApplication();
    std::vector<int> rows(static_cast<std::size_t>(state.range(0)));
    std::iota(rows.begin(), rows.end(), 0);
    const View list = ScrollView(LazyVStack(HAlign::center, Spacing{6},
                                            LazyForEach(
                                                rows, [](int i) { return i; }, modelRow)))
                          .frame(Height{260});
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout(list, {420, 260}));
    }
}
BENCHMARK(lazyListLayout)->Arg(100)->Arg(100000);

} // namespace
