#pragma once

#include "DovuNotchCore/Models/NotchRawValue.hpp"
#include "Platform/Core/Processes/ProcessCpuSampler.hpp"
#include "Platform/Core/Result.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notch {

enum class NotchAgentActivityCategory { aiAgent, localLLM, compilerBuild };

template <>
struct RawValues<NotchAgentActivityCategory> {
    static constexpr std::array<std::string_view, 3> names{"aiAgent", "localLLM", "compilerBuild"};
};

std::string displayTitle(NotchAgentActivityCategory category, dovu::DovuLanguage language);
std::string_view symbolName(NotchAgentActivityCategory category);

// One running AI agent, local language-model server or compiler; identified by `id`.
struct NotchAgentActivityEntry {
    std::string id; // "<pid>-<processName>"
    std::int32_t pid = 0;
    std::string processName; // the executable's base name, in the letter case the table gives
    std::string displayName;
    NotchAgentActivityCategory category = NotchAgentActivityCategory::aiAgent;
    double cpuPercent = 0; // 100 = one full core

    NotchAgentActivityEntry(std::int32_t pid, std::string processName, std::string displayName,
                            NotchAgentActivityCategory category, double cpuPercent);

    nlohmann::json encode() const;
    // All six keys required.
    static platform::Result<NotchAgentActivityEntry> decode(const nlohmann::json& json);

    bool operator==(const NotchAgentActivityEntry&) const = default;
};

// Recognises known agents, LLM servers and compilers by executable name in one process snapshot.
struct NotchAIAgentActivityDetector {
    // Compiler builds are listed only from this share on, whatever the threshold.
    static constexpr double compilerMinimumCPU = 2.0;

    // The matching processes at or above `minimumCPU` percent, busiest first (then lowest pid).
    // Blocks for the snapshot; an unreadable process table gives an empty list.
    static std::vector<NotchAgentActivityEntry> detectActiveProcesses(const platform::ProcessCpuSampler& sampler,
                                                                      double minimumCPU);
    // The same from a listing of "<pid> <cpu> <command>" lines, as a process-status tool writes
    // them; lines that do not parse are skipped.
    static std::vector<NotchAgentActivityEntry> parseProcessList(std::string_view listing, double minimumCPU);
    static std::vector<NotchAgentActivityEntry> filter(const std::vector<platform::ProcessCpuSample>& samples,
                                                       double minimumCPU);
};

} // namespace notch
