#include "DovuNotchCLI/DovuNotchCLICommands.hpp"

#include "DovuNotchCore/Services/NotchAIAgentActivityDetector.hpp"
#include "DovuNotchCore/Services/NotchCompanionDoctorEngine.hpp"
#include "DovuNotchCore/Services/NotchRuriDazevStore.hpp"
#include "DovuNotchCore/Services/NotchSettingsStore.hpp"
#include "Platform/Core/Text/NumberText.hpp"

#include <cmath>
#include <cstdio>

namespace notch {
namespace {

constexpr std::string_view middleDot = " \u00B7 ";
constexpr double defaultMinimumCPU = 0.5;

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// "--min-cpu N": a negative or not-a-number N counts as 0; anything unreadable keeps 0.5.
double minimumCPU(const DovuNotchCLIContext& context) {
    const auto text = context.valueAfter("--min-cpu");
    const auto value = text ? platform::NumberText::floatingPoint(*text) : std::nullopt;
    if (!value) {
        return defaultMinimumCPU;
    }
    return std::isnan(*value) || *value < 0 ? 0.0 : *value;
}

std::string_view tag(NotchDoctorSeverity status) {
    switch (status) {
    case NotchDoctorSeverity::pass:
        return "PASS";
    case NotchDoctorSeverity::warning:
        return "WARN";
    case NotchDoctorSeverity::fail:
        return "FAIL";
    }
    return "";
}

void warnAboutUnusableSettings(const DovuNotchCLIContext& context, const NotchSettingsLoad& loaded) {
    if (loaded.fileState == NotchSettingsFileState::undecodable ||
        loaded.fileState == NotchSettingsFileState::unreadable) {
        context.warn(loaded.problem + "; the default settings are shown.");
    }
}

// The default shelf, its problems told as warnings when it is read.
NotchRuriDazevStore defaultShelf(const DovuNotchCLIContext& context) {
    NotchShelfDesktop desktop;
    desktop.warn = [&context](const std::string& message) { context.warn(message + "."); };
    return NotchRuriDazevStore(std::nullopt, std::move(desktop));
}

} // namespace

int DovuNotchCLICommands::status(const DovuNotchCLIContext& context) {
    const NotchSettingsStore settingsStore;
    const auto loaded = settingsStore.loadWithState();
    warnAboutUnusableSettings(context, loaded);
    const auto& settings = loaded.settings;
    const auto shelfCount = defaultShelf(context).items().size();
    const auto agents =
        NotchAIAgentActivityDetector::detectActiveProcesses(context.environment.processes, defaultMinimumCPU);

    const auto summary = "DovuNotch " + std::string(settings.enabled ? "enabled" : "disabled") +
                         std::string(middleDot) + std::to_string(shelfCount) + " shelf item(s)" +
                         std::string(middleDot) + std::to_string(agents.size()) + " active AI/build process(es)";
    if (context.json) {
        context.printJson({{"activeAgentCount", agents.size()},
                           {"collapsedStyle", rawValue(settings.collapsedStyle)},
                           {"densityMode", rawValue(settings.densityMode)},
                           {"enabled", settings.enabled},
                           {"expandedWidth", settings.expandedWidth},
                           {"ok", true},
                           {"shelfCount", shelfCount},
                           {"summary", summary},
                           {"visualStyle", rawValue(settings.visualStyle)}});
    } else {
        context.printLine(summary);
    }
    return DovuNotchCLIContext::success;
}

int DovuNotchCLICommands::agents(const DovuNotchCLIContext& context) {
    const double threshold = minimumCPU(context);
    const auto entries = NotchAIAgentActivityDetector::detectActiveProcesses(context.environment.processes, threshold);
    if (context.json) {
        nlohmann::json records = nlohmann::json::array();
        for (const auto& entry : entries) {
            records.push_back({{"category", rawValue(entry.category)},
                               {"cpuPercent", entry.cpuPercent},
                               {"displayName", entry.displayName},
                               {"pid", entry.pid},
                               {"process", entry.processName}});
        }
        context.printJson({{"agents", records},
                           {"count", entries.size()},
                           {"ok", true},
                           {"summary", "Detected " + std::to_string(entries.size()) +
                                           " active AI agent / local LLM / compiler process(es)"}});
    } else if (entries.empty()) {
        context.printLine("No active AI agents, local LLMs, or compiler builds detected (threshold >= " +
                          formatted("%.1f", threshold) + "% CPU).");
    } else {
        for (const auto& entry : entries) {
            context.printLine("  \u2022 [" + std::string(rawValue(entry.category)) + "] " + entry.displayName +
                              " (PID " + std::to_string(entry.pid) + ") \u2014 " +
                              formatted("%.1f%% CPU", entry.cpuPercent));
        }
    }
    return DovuNotchCLIContext::success;
}

int DovuNotchCLICommands::doctor(const DovuNotchCLIContext& context) {
    const NotchSettingsStore settingsStore;
    warnAboutUnusableSettings(context, settingsStore.loadWithState());
    const auto shelfStore = defaultShelf(context);
    const auto report = NotchCompanionDoctorEngine::run(
        settingsStore, shelfStore,
        {context.environment.displays, context.environment.processes, context.environment.telemetry()});
    const bool failed = report.overallStatus == NotchDoctorSeverity::fail;

    if (context.json) {
        nlohmann::json checks = nlohmann::json::array();
        for (const auto& check : report.checks) {
            checks.push_back(check.encode());
        }
        context.printJson({{"activeAgentCount", report.activeAgentCount},
                           {"checks", checks},
                           {"displayCount", report.displayCount},
                           {"healthScore", report.healthScore},
                           {"ok", !failed},
                           {"overallStatus", rawValue(report.overallStatus)},
                           {"shelfItemCount", report.shelfItemCount},
                           {"summary", report.summary}});
    } else {
        context.printLine("DovuNotch Doctor: " + report.summary);
        for (const auto& check : report.checks) {
            context.printLine("  [" + std::string(tag(check.status)) + "] " + check.title + ": " + check.detail);
            if (check.remediation) {
                context.printLine("         -> " + *check.remediation);
            }
        }
    }
    return failed ? DovuNotchCLIContext::failure : DovuNotchCLIContext::success;
}

} // namespace notch
