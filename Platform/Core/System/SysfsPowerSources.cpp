#include "Platform/Core/System/SysfsPowerSources.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Text/Trimming.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

class SupplyFolder {
public:
    explicit SupplyFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    std::optional<std::string> text(const char* name) const {
        auto contents = AtomicFile::read(m_folder / name);
        if (!contents) {
            return std::nullopt;
        }
        return trimmed(*contents);
    }
    std::optional<std::int64_t> number(const char* name) const {
        const auto contents = text(name);
        if (!contents) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        const auto* end = contents->data() + contents->size();
        const auto [stop, error] = std::from_chars(contents->data(), end, value);
        if (error != std::errc() || stop != end) {
            return std::nullopt;
        }
        return value;
    }
    // Drivers differ in the sign they give a discharging current or power.
    std::optional<double> magnitude(const char* name) const {
        const auto value = number(name);
        return value ? std::optional(std::abs(static_cast<double>(*value))) : std::nullopt;
    }

private:
    std::filesystem::path m_folder;
};

// What is left and what fits, with the rate at which it changes, in one unit: energy (µWh and
// µW) when the driver reports energy, else charge (µAh and µA).
struct Reserve {
    double now = 0;
    std::optional<double> full;
    std::optional<double> rate;
};

std::optional<Reserve> reserveOf(const SupplyFolder& supply) {
    const auto voltage = supply.magnitude("voltage_now");
    const auto power = supply.magnitude("power_now");
    const auto current = supply.magnitude("current_now");
    if (const auto energy = supply.magnitude("energy_now")) {
        auto rate = power;
        if (!rate && current && voltage) {
            rate = *current * *voltage / 1e6;
        }
        return Reserve{*energy, supply.magnitude("energy_full"), rate};
    }
    if (const auto charge = supply.magnitude("charge_now")) {
        auto rate = current;
        if (!rate && power && voltage && *voltage > 0) {
            rate = *power * 1e6 / *voltage;
        }
        return Reserve{*charge, supply.magnitude("charge_full"), rate};
    }
    return std::nullopt;
}

std::int64_t minutesAt(double amount, const std::optional<double>& rate) {
    if (!rate || *rate <= 0) {
        return -1;
    }
    return std::llround(std::max(amount, 0.0) / *rate * 60);
}

PowerSourceDescription describe(const SupplyFolder& supply, PowerSourceType type, std::optional<bool> adapterOnline) {
    PowerSourceDescription description{.type = type};
    if (const auto capacity = supply.number("capacity")) {
        description.currentCapacity = *capacity;
        description.maxCapacity = 100;
    } else if (const auto energy = supply.number("energy_now")) {
        description.currentCapacity = *energy;
        description.maxCapacity = supply.number("energy_full");
    } else if (const auto charge = supply.number("charge_now")) {
        description.currentCapacity = *charge;
        description.maxCapacity = supply.number("charge_full");
    }

    const auto status = supply.text("status");
    if (status) {
        description.isCharging = *status == "Charging";
    }
    if (adapterOnline) {
        description.powerSourceState = *adapterOnline ? PowerSourceState::acPower : PowerSourceState::batteryPower;
    } else if (status == "Discharging") {
        description.powerSourceState = PowerSourceState::batteryPower;
    } else if (status == "Charging" || status == "Full" || status == "Not charging") {
        description.powerSourceState = PowerSourceState::acPower;
    }

    const auto reserve = reserveOf(supply);
    if (status == "Charging") {
        description.timeToFullChargeMinutes =
            reserve && reserve->full ? minutesAt(*reserve->full - reserve->now, reserve->rate) : -1;
    } else if (status == "Discharging") {
        description.timeToEmptyMinutes = reserve ? minutesAt(reserve->now, reserve->rate) : -1;
    }
    return description;
}

} // namespace

SysfsPowerSources::SysfsPowerSources(std::filesystem::path sysRoot) : m_sysRoot(std::move(sysRoot)) {}

std::optional<std::vector<PowerSourceDescription>> SysfsPowerSources::read() const {
    std::error_code error;
    std::vector<std::filesystem::path> folders;
    for (std::filesystem::directory_iterator entries(m_sysRoot / "class/power_supply", error), end;
         !error && entries != end; entries.increment(error)) {
        folders.push_back(entries->path());
    }
    if (error) {
        return std::nullopt;
    }
    std::sort(folders.begin(), folders.end());

    // With an adapter listed, its online flag decides the power source; without one, the
    // battery's own status does.
    std::optional<bool> adapterOnline;
    for (const auto& folder : folders) {
        const SupplyFolder supply(folder);
        const auto type = supply.text("type");
        if (type && *type != "Battery" && *type != "UPS") {
            adapterOnline = adapterOnline.value_or(false) || supply.number("online") == 1;
        }
    }

    std::vector<PowerSourceDescription> sources;
    for (const auto& folder : folders) {
        const SupplyFolder supply(folder);
        const auto type = supply.text("type");
        if (type == "Battery") {
            if (supply.number("present") == 0) {
                continue;
            }
            const bool peripheral = supply.text("scope") == "Device";
            sources.push_back(describe(supply, peripheral ? PowerSourceType::other : PowerSourceType::internalBattery,
                                       adapterOnline));
        } else if (type == "UPS") {
            sources.push_back(describe(supply, PowerSourceType::uninterruptiblePowerSupply, std::nullopt));
        }
    }
    return sources;
}

} // namespace platform
