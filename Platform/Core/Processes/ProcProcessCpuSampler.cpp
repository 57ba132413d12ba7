#include "Platform/Core/Processes/ProcProcessCpuSampler.hpp"

#include "Platform/Core/Processes/ProcStat.hpp"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// The kernel cuts a command name to this many characters.
constexpr std::size_t shortNameLength = 15;

struct TickReading {
    std::string name;
    std::uint64_t startTime = 0; // tells a reused pid apart
    std::uint64_t busyTicks = 0; // user plus system time
};

std::optional<std::uint64_t> number(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<TickReading> readStat(const std::filesystem::path& folder) {
    const auto stat = readProcStat(folder);
    // Fields count from 3 (state): utime is field 14, stime 15, starttime 22.
    if (!stat || stat->fields.size() < 20) {
        return std::nullopt;
    }
    const auto user = number(stat->fields[11]);
    const auto system = number(stat->fields[12]);
    const auto start = number(stat->fields[19]);
    if (!user || !system || !start) {
        return std::nullopt;
    }
    return TickReading{stat->name, *start, *user + *system};
}

std::map<int, TickReading> readAll(const std::filesystem::path& root) {
    std::map<int, TickReading> readings;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const auto name = entry.path().filename().string();
        int pid = 0;
        const auto [end, parseError] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (parseError != std::errc() || end != name.data() + name.size() || pid < 1) {
            continue;
        }
        if (auto reading = readStat(entry.path())) {
            readings.emplace(pid, std::move(*reading));
        }
    }
    return readings;
}

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole name when the kernel's may have been cut: argument zero, else the executable, when
// its last component goes on from the short name.
std::string wholeName(const std::filesystem::path& folder, const std::string& shortName) {
    if (shortName.size() < shortNameLength) {
        return shortName;
    }
    std::ifstream cmdline(folder / "cmdline", std::ios::binary);
    std::string argumentZero;
    if (cmdline && std::getline(cmdline, argumentZero, '\0') && lastComponent(argumentZero).starts_with(shortName)) {
        return argumentZero;
    }
    std::error_code error;
    const auto executable = std::filesystem::read_symlink(folder / "exe", error).string();
    if (!error && lastComponent(executable).starts_with(shortName)) {
        return executable;
    }
    return shortName;
}

} // namespace

ProcProcessCpuSampler::ProcProcessCpuSampler(std::chrono::milliseconds interval, std::filesystem::path root)
    : m_interval(interval), m_root(std::move(root)) {}

std::vector<ProcessCpuSample> ProcProcessCpuSampler::sample() const {
    const auto firstTime = std::chrono::steady_clock::now();
    const auto first = readAll(m_root);
    if (first.empty()) {
        return {};
    }
    std::this_thread::sleep_for(m_interval);
    const auto second = readAll(m_root);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - firstTime;
    const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));

    std::vector<ProcessCpuSample> samples;
    for (const auto& [pid, now] : second) {
        const auto before = first.find(pid);
        double percent = 0;
        if (before != first.end() && before->second.startTime == now.startTime && elapsed.count() > 0 &&
            now.busyTicks >= before->second.busyTicks) {
            const double busySeconds = static_cast<double>(now.busyTicks - before->second.busyTicks) / ticksPerSecond;
            percent = busySeconds / elapsed.count() * 100.0;
        }
        samples.push_back({pid, percent, wholeName(m_root / std::to_string(pid), now.name)});
    }
    return samples;
}

} // namespace platform
