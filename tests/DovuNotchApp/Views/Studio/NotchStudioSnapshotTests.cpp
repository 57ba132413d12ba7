// Golden images of the studio's four sections, drawn with the system font.
// DOVU_UPDATE_GOLDENS=1 rewrites them after a deliberate change (look at them before committing).
#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"

#include "DovuNotchApp/Views/Studio/StudioTestModel.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "ViruVor/UI/VersionAndLogs/DovuVersionAndLogsView.hpp"
#include "fakes/FakeSystemLog.hpp"
#include "support/GoldenImage.hpp"
#include "support/GuiApplication.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace notch {
namespace {

using namespace platform::ui;
using Section = NotchStudioSection;

void expectMatchesGolden(const View& view, platform::Size size, const std::string& name) {
    platform::test::expectMatchesGoldenImage(renderToImage(view, size, 1),
                                             std::string(DOVU_TEST_FIXTURES) + "/studio/" + name + ".png", 1.0 / 200);
}

TEST(NotchStudioSnapshot, everySectionMatchesItsGoldenImage) {
    platform::test::ensureGuiApplication();
    testing_support::TemporaryDirectory folder;
    auto logger = std::make_shared<dovu::DovuAppLogger>(
        "DovuNotch", folder.path() / "logs", dovu::DovuAppLogger::defaultMaxFileBytes,
        dovu::DovuAppLogger::defaultMaxRotatedFiles,
        [] {
            return dovu::DovuAppVersion{"2.4.0", "240"};
        },
        std::make_shared<fakes::FakeSystemLog>());
    std::filesystem::create_directories(logger->logDirectory());
    {
        std::ofstream file(logger->currentLogFile());
        const std::pair<dovu::DovuLogLevel, const char*> lines[] = {
            {dovu::DovuLogLevel::info, "DovuNotch 2.4.0 (240) launched"},
            {dovu::DovuLogLevel::debug, "Quick mirror camera started"},
            {dovu::DovuLogLevel::warn, "settings: cannot save settings.json"},
            {dovu::DovuLogLevel::error, "Could not open DovuKill"},
        };
        int second = 0;
        for (const auto& [level, message] : lines) {
            dovu::DovuLogEntry entry;
            entry.id = "entry-" + std::to_string(second);
            entry.timestamp = "2025-03-01T09:05:0" + std::to_string(second++) + ".000Z";
            entry.level = level;
            entry.category = "lifecycle";
            entry.message = message;
            entry.version = "2.4.0";
            entry.build = "240";
            file << entry.jsonLine() << "\n";
        }
    }
    dovu::DovuReleaseLogRecord record;
    record.timestamp = "2025-02-28T18:00:00Z";
    record.app = "DovuNotch";
    record.toVersion = "2.4.0";
    record.toBuild = 240;
    record.bumpKind = "minor";
    record.section = "Added";
    record.summary = "The preferences studio";
    record.details = {"Four sections", "Every control saves at once"};

    NotchStudioModel model = test::studioModel();
    model.version = {"2.4.0", "240"};
    model.installedSuiteApps = {dovu::DovuSuiteApp::dovuRAM, dovu::DovuSuiteApp::dovuPulse};
    model.settings.pinnedEcosystemApps = {dovu::DovuSuiteApp::dovuRAM};
    model.discoveredDovuApps = {test::discoveredApp("DovuRAM", true), test::discoveredApp("DovuPulse"),
                                test::discoveredApp("DovuKill")};
    model.shelfItemCount = 2;
    model.calendarPermission = NotchCalendarPermissionStatus::notDetermined;
    auto viewerState = std::make_shared<dovu::DovuVersionLogsViewState>();
    dovu::DovuVersionAndLogsView viewer{.appName = "DovuNotch", .version = model.version, .logger = logger};
    viewer.bundledReleases = [record](const std::string&) { return std::vector<dovu::DovuReleaseLogRecord>{record}; };
    viewer.uiState = viewerState;
    viewer.reloadAll(*viewerState);
    model.versionAndLogs = [viewer] { return viewer.body(); };

    for (const Section section : allStudioSections) {
        SCOPED_TRACE(rawValue(section));
        auto state = std::make_shared<NotchStudioUIState>();
        state->setSelectedSection(section);
        expectMatchesGolden(NotchPreferencesStudioView{model, state}.body(), test::studioSize,
                            std::string(rawValue(section)));
    }
}

} // namespace
} // namespace notch
