// Start-up cost of the command-line tool against /bin/true started the same way. status waits
// for the two readings of the process table, --version only reads the bundle's Info.plist.
#include "ViruVor/System/DovuProcessRunner.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void runProgram(benchmark::State& state, const std::filesystem::path& program,
                const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        const auto result = dovu::DovuProcessRunner::run(program, arguments);
        if (!result || result->exitCode != 0) {
            state.SkipWithError("the program did not run");
            break;
        }
        benchmark::DoNotOptimize(result->standardOutput.size());
    }
}

const std::filesystem::path cli = std::filesystem::path(DOVU_BUNDLE_EXECUTABLES) / "orvonotch-cli";

void BM_True(benchmark::State& state) {
    runProgram(state, "/bin/true", {});
}
void BM_Version(benchmark::State& state) {
    runProgram(state, cli, {"--version"});
}
void BM_StatusJson(benchmark::State& state) {
    runProgram(state, cli, {"status", "--json"});
}

BENCHMARK(BM_True)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Version)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusJson)->Unit(benchmark::kMillisecond);

} // namespace
