#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "DovuNotchCore/Engine/NotchStateMachine.hpp"

#include <benchmark/benchmark.h>

using notch::NotchStateMachine;
using Event = NotchStateMachine::Event;

namespace {

// Cycles through one hover (enter, delay elapsed, exit); each iteration is one event.
void stateMachineEvent(benchmark::State& state) {
    NotchStateMachine machine(true, true, true);
    const Event cycle[] = {Event::hoverEntered(), Event::hoverDelayElapsed(), Event::hoverExited()};
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(machine.send(cycle[index]));
        index = (index + 1) % 3;
    }
}
BENCHMARK(stateMachineEvent);

void geometryNotchedScreen(benchmark::State& state) {
    const notch::NotchScreenInput screen({0, 0, 1512, 982}, {0, 32, 1512, 950}, platform::Rect{0, 0, 656, 32},
                                         platform::Rect{856, 0, 656, 32}, 32);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            notch::NotchGeometryCalculator::calculate(screen, 460, 188, notch::NotchCollapsedStyle::slimWings));
    }
}
BENCHMARK(geometryNotchedScreen);

void geometryPlainScreen(benchmark::State& state) {
    const notch::NotchScreenInput screen({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, std::nullopt, std::nullopt, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            notch::NotchGeometryCalculator::calculate(screen, 460, 244, notch::NotchCollapsedStyle::slimWings));
    }
}
BENCHMARK(geometryPlainScreen);

} // namespace
