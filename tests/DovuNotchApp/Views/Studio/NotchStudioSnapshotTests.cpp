// Golden images of the studio's four sections, drawn with the system font.
// DOVU_UPDATE_GOLDENS=1 rewrites them after a deliberate change (look at them before committing).
#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"

#include "DovuNotchApp/Views/Studio/StudioTestModel.hpp"
#include "DovuNotchApp/Views/Studio/StudioVersionViewer.hpp"
#include "Platform/UI/Qt/Snapshot.hpp"
#include "support/GoldenImage.hpp"
#include "support/GuiApplication.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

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
    NotchStudioModel model = test::studioModel();
    model.version = {"2.4.0", "240"};
    model.installedSuiteApps = {dovu::DovuSuiteApp::dovuRAM, dovu::DovuSuiteApp::dovuPulse};
    model.settings.pinnedEcosystemApps = {dovu::DovuSuiteApp::dovuRAM};
    model.discoveredDovuApps = {test::discoveredApp("DovuRAM", true), test::discoveredApp("DovuPulse"),
                                test::discoveredApp("DovuKill")};
    model.shelfItemCount = 2;
    model.calendarPermission = NotchCalendarPermissionStatus::notDetermined;
    model.versionAndLogs = test::versionViewer(folder.path());
    model.hotKeyRoute = {.way = platform::HotKeyWay::compositorBinding,
                         .command = "/opt/DovuNotch.app/Contents/MacOS/orvonotch-cli send toggle",
                         .configurationLine =
                             "bindsym Ctrl+Mod1+n exec /opt/DovuNotch.app/Contents/MacOS/orvonotch-cli send toggle"};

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
