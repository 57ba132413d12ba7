#include "ViruVor/System/DovuSuiteTelemetryBus.hpp"

#include "Platform/Core/Bus/DistributedNotificationCenter.hpp"
#include "Platform/Core/System/LinuxMountedVolumes.hpp"
#include "Platform/Core/System/ProcHostMemory.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using dovu::DovuSuiteApp;

// What the app does on every poll: every status record, every tile and the memory summary,
// with every sibling of the suite publishing (seven status files and one tile per app).
void readTheWholeBus(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dovu-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    platform::NullDistributedNotificationCenter notifications;
    const platform::ProcHostMemory hostMemory;
    const auto volumes = platform::LinuxMountedVolumes::forCurrentUser();
    const dovu::DovuSuiteTelemetryBus bus(folder, {notifications, hostMemory, volumes,
                                                   dovu::DovuLiveRecordFreshness::systemLiveness(), folder / "cache",
                                                   folder / "data"});

    const auto now = std::chrono::system_clock::now();
    const auto pid = static_cast<std::int32_t>(::getpid());
    dovu::DovuRAMLiveStatus ram;
    ram.timestamp = now;
    ram.senderPID = pid;
    ram.diskPoolNames = {"Scratch"};
    dovu::DovuPulseLiveStatus pulse;
    pulse.timestamp = now;
    pulse.senderPID = pid;
    dovu::DovuKillLiveStatus kill;
    kill.timestamp = now;
    kill.senderPID = pid;
    std::vector<dovu::DovuMixerAudioAppItem> channels;
    for (int index = 0; index < 8; ++index) {
        channels.emplace_back("ch-" + std::to_string(index), "com.example.app" + std::to_string(index), "App", true,
                              false, 1, 0.2f);
    }
    dovu::DovuFocusLiveStatus focus;
    focus.timestamp = now;
    focus.senderPID = pid;
    bus.publishRAMStatus(ram, false);
    bus.publishPulseStatus(pulse);
    bus.publishKillStatus(kill);
    bus.publishMixerStatus({now, pid, 0.8, "Speakers", channels}, false);
    bus.publishMusicStatus({now, pid, "Title", "Artist", "Album", "Lossless", true, 30, 200, 0.5}, false);
    bus.publishFocusStatus(focus, false);
    bus.publishTaskStatus({now, pid, 3, 1, 0, 1, 120, 360, "t", "Task", 25, std::nullopt, std::nullopt, false}, false);
    for (const auto app : DovuSuiteApp::allCases()) {
        bus.publishLiveTile({app, now, pid, "Title", "Başlık", "42 %", "detail", 0.42, std::nullopt,
                             dovu::DovuLiveActivityTile::Tone::active, 10},
                            false);
    }

    for (auto _ : state) {
        benchmark::DoNotOptimize(bus.readRAMStatus(now, 18));
        benchmark::DoNotOptimize(bus.readPulseStatus(now, 18));
        benchmark::DoNotOptimize(bus.readKillStatus(now, 18));
        benchmark::DoNotOptimize(bus.readMixerStatus(now, 18));
        benchmark::DoNotOptimize(bus.readMusicStatus(now, 24));
        benchmark::DoNotOptimize(bus.readFocusStatus(now, 18));
        benchmark::DoNotOptimize(bus.readTaskStatus(now, 18));
        benchmark::DoNotOptimize(bus.readLiveTiles(now, 30));
        benchmark::DoNotOptimize(bus.readVirtualMemorySummary(now));
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(readTheWholeBus)->Unit(benchmark::kMicrosecond);
