#include "ViruVor/System/DovuProcessRunner.hpp"

#include <benchmark/benchmark.h>

// Start-to-exit cost of one run of a program that does nothing: spawn, poll, reap.
static void runTrue(benchmark::State& state) {
    for (auto _ : state) {
        auto result = dovu::DovuProcessRunner::run("/bin/true", {});
        if (!result) {
            state.SkipWithError(result.error().errorDescription().c_str());
            break;
        }
        benchmark::DoNotOptimize(result->exitCode);
    }
}
BENCHMARK(runTrue)->Unit(benchmark::kMicrosecond);
