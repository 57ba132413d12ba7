#include "DovuNotchCore/Services/NotchCompanionDoctorEngine.hpp"

#include "DovuNotchCore/Engine/MeetingLinkExtractor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace notch {
namespace {

constexpr std::string_view middleDot = " \u00B7 ";

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool usable(NotchSettingsFileState state) {
    return state == NotchSettingsFileState::loaded || state == NotchSettingsFileState::missing;
}

bool usable(NotchShelfFileState state) {
    return state == NotchShelfFileState::loaded || state == NotchShelfFileState::missing;
}

std::string settingsProblem(NotchSettingsFileState state) {
    return state == NotchSettingsFileState::unreadable ? "Settings file cannot be read"
                                                       : "Settings file does not decode";
}

std::string shelfProblem(NotchShelfFileState state) {
    return state == NotchShelfFileState::unreadable ? "shelf file cannot be read and reads as empty"
                                                    : "shelf file is not a JSON array and reads as empty";
}

// What a damaged file is kept as before it is rewritten.
std::string backupName(const std::filesystem::path& file) {
    return file.filename().string() + ".bad-<UTC time>";
}

} // namespace

NotchDoctorReport NotchCompanionDoctorEngine::run(const NotchSettingsStore& settingsStore,
                                                  const NotchRuriDazevStore& shelfStore,
                                                  const NotchDoctorEnvironment& environment) {
    const int displayCount = environment.displays.activeDisplayCount();
    auto displays = evaluateDisplays(displayCount);

    const auto loaded = settingsStore.loadWithState();
    const auto shelfItems = shelfStore.items();
    const NotchDoctorFileStates files{loaded.fileState, settingsStore.file(), shelfStore.condition().state};
    auto settingsAndShelf = evaluateSettingsAndShelf(loaded.settings, shelfItems, shelfStore.file(), files);

    const auto agents = NotchAIAgentActivityDetector::detectActiveProcesses(environment.processes, agentMinimumCPU);
    auto engines = checkMeetingAndAgentEngines(agents);

    auto telemetry =
        evaluateTelemetry(environment.telemetry.readVirtualMemorySummary(environment.now()), loaded.settings);

    std::vector<NotchDoctorCheck> checks{std::move(displays), std::move(settingsAndShelf), std::move(engines),
                                         std::move(telemetry)};
    const auto summary = summarize(checks);
    return NotchDoctorReport{summary.overall,
                             summary.score,
                             summary.text,
                             displayCount,
                             static_cast<int>(shelfItems.size()),
                             static_cast<int>(agents.size()),
                             std::move(checks),
                             environment.now()};
}

NotchDoctorCheck NotchCompanionDoctorEngine::evaluateDisplays(int activeDisplayCount) {
    NotchDoctorCheck check{"display-geometry", "Display & Notch Geometry", NotchDoctorSeverity::pass, {}, {}, {}};
    if (activeDisplayCount >= 1) {
        const auto count = std::to_string(activeDisplayCount);
        check.detail = count + " active display(s) available for hardware notch / floating island anchoring.";
        check.technicalDetails = "displays=" + count;
    } else {
        check.status = NotchDoctorSeverity::fail;
        check.detail = "The X display server returned 0 active displays; notch pill cannot anchor.";
        check.remediation = "Connect a display or run DovuNotch inside an active graphical session.";
    }
    return check;
}

NotchDoctorCheck NotchCompanionDoctorEngine::evaluateSettingsAndShelf(const NotchSettings& settings,
                                                                      const std::vector<NotchShelfItem>& shelfItems,
                                                                      const std::filesystem::path& storeFile,
                                                                      const NotchDoctorFileStates& files) {
    const auto missing = std::count_if(shelfItems.begin(), shelfItems.end(), [](const NotchShelfItem& item) {
        const auto path = item.path();
        std::error_code error;
        return !path || !std::filesystem::exists(*path, error);
    });
    const auto n = std::to_string(shelfItems.size());
    const auto m = std::to_string(missing);
    const auto width = std::to_string(static_cast<long long>(std::trunc(settings.expandedWidth)));
    const auto store = storeFile.string();

    NotchDoctorCheck check{"settings-shelf", "Settings & Drop Shelf", NotchDoctorSeverity::pass, {}, {}, {}};
    if (usable(files.settings) && usable(files.shelf)) {
        if (missing > 0) {
            check.status = NotchDoctorSeverity::warning;
            check.detail = m + " of " + n + " staged shelf file(s) no longer exist on disk.";
            check.remediation = "Run `orvonotch shelf clear` or remove stale items from the drop shelf.";
            check.technicalDetails = "store=" + store + " missing=" + m;
        } else {
            check.detail = "Settings valid (width " + width + "pt) · " + n + " drop-shelf item(s) verified.";
            check.technicalDetails = "store=" + store;
        }
        return check;
    }

    // A file that exists but cannot be used is a warning, never "valid".
    check.status = NotchDoctorSeverity::warning;
    const std::string settingsPart =
        usable(files.settings) ? "Settings valid (width " + width + "pt)"
                               : settingsProblem(files.settings) + "; defaults in use (width " + width + "pt)";
    const std::string shelfPart = !usable(files.shelf) ? shelfProblem(files.shelf)
                                  : missing > 0 ? m + " of " + n + " staged shelf file(s) no longer exist on disk"
                                                : n + " drop-shelf item(s) verified";
    check.detail = settingsPart + std::string(middleDot) + shelfPart + ".";

    std::vector<std::string> steps;
    if (files.settings == NotchSettingsFileState::unreadable) {
        steps.push_back("Make " + files.settingsFile.string() +
                        " readable or remove it; until then DovuNotch uses the default settings and saves no change.");
    } else if (!usable(files.settings)) {
        steps.push_back("Fix or remove " + files.settingsFile.string() +
                        "; when DovuNotch next saves, it keeps it as " + backupName(files.settingsFile) +
                        " and writes the settings anew.");
    }
    if (files.shelf == NotchShelfFileState::unreadable) {
        steps.push_back("Make " + store +
                        " readable or remove it; until then every shelf change fails and leaves it "
                        "unchanged.");
    } else if (!usable(files.shelf)) {
        steps.push_back("Fix or remove " + store + "; the next shelf change keeps it as " + backupName(storeFile) +
                        " and starts the shelf anew.");
    }
    if (missing > 0) {
        steps.push_back("Run `orvonotch shelf clear` or remove stale items from the drop shelf.");
    }
    std::string remediation;
    for (const auto& step : steps) {
        remediation += (remediation.empty() ? "" : " ") + step;
    }
    check.remediation = remediation;
    check.technicalDetails =
        "settings=" + files.settingsFile.string() + " store=" + store + (missing > 0 ? " missing=" + m : "");
    return check;
}

NotchDoctorCheck
NotchCompanionDoctorEngine::checkMeetingAndAgentEngines(const std::vector<NotchAgentActivityEntry>& activeAgents) {
    const auto meet = MeetingLinkExtractor::extract(std::string_view("Standup: https://meet.google.com/abc-defg-hij"));
    const auto zoom = MeetingLinkExtractor::extract(std::string_view("Call: https://us02web.zoom.us/j/1234567890"));

    NotchDoctorCheck check{
        "meeting-agent-engines", "Meeting Detector & AI Agent Monitor", NotchDoctorSeverity::pass, {}, {}, {}};
    if (meet && zoom) {
        const auto count = std::to_string(activeAgents.size());
        check.detail =
            "Meeting link parser verified (Meet/Zoom) · " + count + " active AI/LLM/compiler process(es) observed.";
        check.technicalDetails = "agents=" + count;
    } else {
        check.status = NotchDoctorSeverity::fail;
        check.detail = "MeetingLinkExtractor failed to classify reference Google Meet / Zoom URLs.";
        check.remediation = "Run the DovuNotch unit tests (`ctest --test-dir build -R MeetingLinkExtractor`) to "
                            "inspect MeetingLinkExtractor.";
    }
    return check;
}

NotchDoctorCheck NotchCompanionDoctorEngine::evaluateTelemetry(const dovu::DovuVirtualMemorySummary& memory,
                                                               const NotchSettings& settings) {
    const auto total = memory.physicalTotalBytes;
    double percent = 0;
    if (total > 0) {
        percent =
            std::clamp(static_cast<double>(memory.physicalUsedBytes) / static_cast<double>(total) * 100.0, 0.0, 100.0);
    }
    const std::string state = settings.enabled ? "enabled" : "paused";
    return {"suite-telemetry",
            "Suite Telemetry & Live Tiles",
            NotchDoctorSeverity::pass,
            "Telemetry bus active · RAM " + formatted("%.1f%%", percent) + " (" + memory.pressureLevel +
                ") · DovuNotch " + state + ".",
            std::nullopt,
            "style=" + std::string(rawValue(settings.visualStyle)) +
                " density=" + std::string(rawValue(settings.densityMode))};
}

NotchDoctorSummary NotchCompanionDoctorEngine::summarize(const std::vector<NotchDoctorCheck>& checks) {
    const auto count = [&](NotchDoctorSeverity status) {
        return static_cast<int>(
            std::count_if(checks.begin(), checks.end(), [&](const auto& check) { return check.status == status; }));
    };
    const int failed = count(NotchDoctorSeverity::fail);
    const int warnings = count(NotchDoctorSeverity::warning);
    const int passed = static_cast<int>(checks.size()) - failed - warnings;
    const int score = std::max(0, 100 - 30 * failed - 10 * warnings);
    const auto overall = failed > 0     ? NotchDoctorSeverity::fail
                         : warnings > 0 ? NotchDoctorSeverity::warning
                                        : NotchDoctorSeverity::pass;
    const std::string label = failed > 0 ? "Critical" : warnings > 0 ? "Warning" : "Healthy";
    return {overall, score,
            label + " (" + std::to_string(score) + "/100)" + std::string(middleDot) + std::to_string(passed) +
                " passed, " + std::to_string(warnings) + " warning(s), " + std::to_string(failed) + " failed."};
}

} // namespace notch
