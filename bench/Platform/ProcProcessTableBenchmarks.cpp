// The record of one process from the machine's real /proc, as the sound listing reads one for
// each stream's process and each of its parents on every refresh while a track plays.
#include "Platform/Core/Processes/ProcProcessTable.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_ProcessRecord(benchmark::State& state) {
    const platform::ProcProcessTable processes;
    const int pid = processes.currentProcessId();
    for (auto _ : state) {
        benchmark::DoNotOptimize(processes.process(pid));
    }
}

BENCHMARK(BM_ProcessRecord)->Unit(benchmark::kMicrosecond);

} // namespace
