#include "DovuNotchApp/Views/Tabs/NotchTabModelBinding.hpp"

#include "DovuNotchApp/ViewModel/NotchViewModelFixture.hpp"
#include "DovuNotchApp/Views/Tabs/TabTestModel.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <gtest/gtest.h>

namespace notch::testing {
namespace {

using namespace platform::ui;
using Event = NotchStateMachine::Event;

class NotchTabModelBindingTest : public NotchViewModelTest {
protected:
    NotchTabHost recordingHost() {
        NotchTabHost host;
        host.openURL = [this](const std::string& link) { opened.push_back(link); };
        return host;
    }
    std::vector<std::string> opened;
};

TEST_F(NotchTabModelBindingTest, joinOpensOnlyWebLinksAndThenCollapses) {
    auto& vm = makeModel();
    const NotchTabHost host = recordingHost();
    struct Row {
        const char* link;
        bool opens;
    };
    for (const Row& row : {Row{"https://meet.example.com/abc", true}, Row{"HTTP://zoom.example.com/j/1", true},
                           Row{"file:///home/user/.ssh/id_rsa", false}, Row{"smb://share/x", false},
                           Row{"javascript:alert(1)", false}, Row{"not a link", false}}) {
        SCOPED_TRACE(row.link);
        opened.clear();
        vm.applyStateEvent(Event::expand(false));
        ASSERT_EQ(vm.visualState(), NotchVisualState::expanded);
        tabModel(vm, host).actions->openMeetingLink(row.link);
        EXPECT_EQ(opened, row.opens ? std::vector<std::string>{row.link} : std::vector<std::string>{});
        EXPECT_EQ(vm.visualState(), row.opens ? NotchVisualState::collapsed : NotchVisualState::expanded);
    }
}

TEST_F(NotchTabModelBindingTest, unavailableCameraCanBeCheckedAgain) {
    camera.hasCamera = false;
    auto& vm = makeModel();
    vm.selectTab(NotchTab::mirrorCalendar);
    vm.applyStateEvent(Event::expand(false));
    vm.toggleMirrorPreview();
    camera.runAll();
    mainQueue.drain();
    ASSERT_EQ(vm.cameraMirror().cameraState(), NotchCameraState::unavailable);

    camera.hasCamera = true; // plugged in meanwhile
    const auto tree =
        tabtest::laidOut(tabContentView(vm, NotchTab::mirrorCalendar, recordingHost()), tabtest::standardTabArea);
    const auto retry = tree.find(TestId{"cameraRecheck"});
    ASSERT_TRUE(retry);
    EXPECT_TRUE(tree.tap(retry.frame().center()));
    camera.runAll();
    mainQueue.drain();
    EXPECT_EQ(vm.cameraMirror().cameraState(), NotchCameraState::running);
    EXPECT_TRUE(vm.isMirrorPreviewActive());
    const auto live =
        tabtest::laidOut(tabContentView(vm, NotchTab::mirrorCalendar, recordingHost()), tabtest::standardTabArea);
    EXPECT_TRUE(live.find(TestId{"mirrorPreview"}));
}

TEST_F(NotchTabModelBindingTest, tabsDrawTheViewModelAndCallBackIntoIt) {
    media.musicTrack = track("Tune", "DovuMusic", true);
    auto& vm = makeModel();
    vm.refreshSuiteTelemetry();
    vm.addShelfURLs({makeFile("a.txt"), makeFile("b.txt")});
    ASSERT_EQ(vm.shelfItems().size(), 2u);

    const auto mediaTree = tabtest::laidOut(tabContentView(vm, NotchTab::media), tabtest::standardTabArea);
    EXPECT_TRUE(mediaTree.findText("Tune"));
    tabModel(vm).actions->setDovuMusicVolume(0.25);
    EXPECT_EQ(media.volumes, (std::vector<double>{0.25}));

    const auto shelfTree = tabtest::laidOut(tabContentView(vm, NotchTab::shelf), tabtest::standardTabArea);
    const auto remove = tabtest::findAllWithPrefix(shelfTree, "shelfAction:xmark");
    ASSERT_EQ(remove.size(), 2u);
    EXPECT_TRUE(shelfTree.tap(remove.front().frame().center()));
    EXPECT_EQ(vm.shelfItems().size(), 1u);
    EXPECT_EQ(shelfStore->items().size(), 1u);
}

} // namespace
} // namespace notch::testing
