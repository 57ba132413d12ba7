#include "Platform/Core/System/ProcHostProcessors.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Text/Trimming.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> readTrimmed(const std::filesystem::path& file) {
    auto text = AtomicFile::read(file);
    if (!text) {
        return std::nullopt;
    }
    return std::string(trimmed(*text));
}

// "0-3,5,7-8": the number of processors the list names.
std::optional<int> countProcessorList(std::string_view list) {
    int count = 0;
    std::istringstream ranges{std::string(list)};
    std::string range;
    while (std::getline(ranges, range, ',')) {
        const auto dash = range.find('-');
        const auto first = parseNumber<int>(std::string_view(range).substr(0, dash));
        const auto last =
            dash == std::string::npos ? first : parseNumber<int>(std::string_view(range).substr(dash + 1));
        if (!first || !last || *last < *first) {
            return std::nullopt;
        }
        count += *last - *first + 1;
    }
    return count > 0 ? std::optional(count) : std::nullopt;
}

// What a zone's trip point of this kind means once the zone is that warm: fans at work
// ("active"), throttling ("passive"), then emergency shutdown ("hot", "critical").
std::optional<ThermalState> stateAtTrip(std::string_view type) {
    if (type == "active") {
        return ThermalState::fair;
    }
    if (type == "passive") {
        return ThermalState::serious;
    }
    if (type == "hot" || type == "critical") {
        return ThermalState::critical;
    }
    return std::nullopt;
}

ThermalState zoneState(const std::filesystem::path& zone) {
    const auto tempText = readTrimmed(zone / "temp");
    const auto temp = tempText ? parseNumber<std::int64_t>(*tempText) : std::nullopt;
    if (!temp) {
        return ThermalState::nominal;
    }
    auto state = ThermalState::nominal;
    for (int index = 0;; ++index) {
        const auto prefix = "trip_point_" + std::to_string(index) + "_";
        const auto type = readTrimmed(zone / (prefix + "type"));
        const auto tripText = readTrimmed(zone / (prefix + "temp"));
        if (!type || !tripText) {
            break;
        }
        const auto trip = parseNumber<std::int64_t>(*tripText);
        const auto reached = stateAtTrip(*type);
        // Drivers mark unused trip points with a temperature of 0 or below.
        if (trip && *trip > 0 && reached && *temp >= *trip) {
            state = std::max(state, *reached);
        }
    }
    return state;
}

} // namespace

ProcHostProcessors::ProcHostProcessors(std::filesystem::path procRoot, std::filesystem::path sysRoot)
    : m_procRoot(std::move(procRoot)), m_sysRoot(std::move(sysRoot)) {}

std::optional<ProcessorTicks> ProcHostProcessors::readTicks() const {
    const auto text = AtomicFile::read(m_procRoot / "stat");
    if (!text) {
        return std::nullopt;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string head;
        fields >> head;
        if (head != "cpu") {
            continue;
        }
        // user nice system idle iowait irq softirq steal guest guest_nice; guest time is already
        // in user, and time stolen by a hypervisor is neither this machine's work nor its rest.
        std::vector<std::uint64_t> values;
        std::string field;
        while (values.size() < 7 && fields >> field) {
            const auto value = parseNumber<std::uint64_t>(field);
            if (!value) {
                return std::nullopt;
            }
            values.push_back(*value);
        }
        if (values.size() < 4) {
            return std::nullopt;
        }
        values.resize(7, 0);
        return ProcessorTicks{.user = values[0],
                              .system = values[2] + values[5] + values[6],
                              .idle = values[3] + values[4],
                              .nice = values[1]};
    }
    return std::nullopt;
}

std::optional<double> ProcHostProcessors::oneMinuteLoadAverage() const {
    const auto text = AtomicFile::read(m_procRoot / "loadavg");
    if (!text) {
        return std::nullopt;
    }
    std::istringstream fields(*text);
    std::string first;
    fields >> first;
    const auto load = parseNumber<double>(first);
    return load && *load >= 0 ? load : std::nullopt;
}

int ProcHostProcessors::activeProcessorCount() const {
    if (const auto list = readTrimmed(m_sysRoot / "devices/system/cpu/online")) {
        if (const auto count = countProcessorList(*list)) {
            return *count;
        }
    }
    return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

ThermalState ProcHostProcessors::thermalState() const {
    std::error_code error;
    auto state = ThermalState::nominal;
    for (std::filesystem::directory_iterator entries(m_sysRoot / "class/thermal", error), end; !error && entries != end;
         entries.increment(error)) {
        if (entries->path().filename().string().starts_with("thermal_zone")) {
            state = std::max(state, zoneState(entries->path()));
        }
    }
    return state;
}

} // namespace platform
