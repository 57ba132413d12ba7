// One scan of the running programs over the machine's real /proc, as the app's poll makes it
// every few seconds. A program from a bundle runs during the scans, so each one also finds and
// describes a match. "fresh" scans with a new workspace each time (the first scan after start);
// "repeated" keeps one workspace, as the app does, and starts timing once it has seen the
// process list settle (the app's scans are seconds apart). "Lookup" asks for one process alone,
// as the sound listing does for each stream's process and its parents: the bundle program, or
// this benchmark itself, which runs from no bundle.
#include "Platform/Core/Workspace/LinuxWorkspace.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

class BundleProgram {
public:
    BundleProgram() {
        m_folder = std::filesystem::temp_directory_path() / ("workspace-bench-" + std::to_string(::getpid()));
        const auto executable = m_folder / "DovuBench.app/Contents/MacOS/DovuBench";
        std::filesystem::create_directories(executable.parent_path());
        std::ofstream(m_folder / "DovuBench.app/Contents/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>com.ruvazevu.bench</string></dict></plist>\n";
        std::filesystem::copy_file("/usr/bin/sleep", executable);
        std::string program = executable.string();
        char seconds[] = "600";
        char* arguments[] = {program.data(), seconds, nullptr};
        ::posix_spawn(&m_child, program.c_str(), nullptr, nullptr, arguments, environ);
    }
    ~BundleProgram() {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        std::filesystem::remove_all(m_folder);
    }

    pid_t pid() const { return m_child; }

private:
    std::filesystem::path m_folder;
    pid_t m_child = 0;
};

void reportFound(benchmark::State& state, std::size_t found) {
    state.counters["programs"] = static_cast<double>(found);
}

void BM_RunningApplicationsFresh(benchmark::State& state) {
    const BundleProgram program;
    std::size_t found = 0;
    for (auto _ : state) {
        const platform::LinuxWorkspace workspace;
        found = workspace.runningApplications().size();
    }
    reportFound(state, found);
}

void BM_RunningApplicationsRepeated(benchmark::State& state) {
    const BundleProgram program;
    const platform::LinuxWorkspace workspace;
    std::size_t found = workspace.runningApplications().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    found = workspace.runningApplications().size();
    for (auto _ : state) {
        found = workspace.runningApplications().size();
    }
    reportFound(state, found);
}

void BM_RunningApplicationLookup(benchmark::State& state) {
    const BundleProgram program;
    const platform::LinuxWorkspace workspace;
    const int pid = state.range(0) == 0 ? program.pid() : static_cast<int>(::getpid());
    std::size_t found = workspace.runningApplications().size();
    for (auto _ : state) {
        found = workspace.runningApplication(pid) ? 1 : 0;
    }
    reportFound(state, found);
}

BENCHMARK(BM_RunningApplicationsFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunningApplicationsRepeated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunningApplicationLookup)->ArgName("plainProgram")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
