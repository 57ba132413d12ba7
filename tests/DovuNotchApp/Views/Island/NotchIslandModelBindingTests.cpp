#include "DovuNotchApp/Views/Island/NotchIslandModelBinding.hpp"

#include "DovuNotchApp/ViewModel/NotchViewModelFixture.hpp"
#include "DovuNotchApp/Views/Island/IslandTestModel.hpp"
#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

namespace notch::testing {
namespace {

using namespace platform::ui;

class NotchIslandModelBindingTest : public NotchViewModelTest {
protected:
    LayoutTree islandTree(NotchViewModel& vm) {
        return test::laidOut(islandRootView(vm), vm.geometry().rect(vm.visualState()).size());
    }
    static platform::Point centreOf(const LayoutTree& tree, const std::string& id) {
        return tree.find(TestId{id}).frame().center();
    }
};

TEST_F(NotchIslandModelBindingTest, islandControlsDriveTheViewModel) {
    auto& vm = makeModel();
    int preferencesShown = 0;
    vm.setOnOpenPreferencesRequested([&] { ++preferencesShown; });
    ASSERT_EQ(vm.visualState(), NotchVisualState::collapsed);

    EXPECT_TRUE(islandTree(vm).tap(centreOf(islandTree(vm), "collapsedIsland")));
    ASSERT_EQ(vm.visualState(), NotchVisualState::expanded);

    {
        const auto tree = islandTree(vm);
        EXPECT_TRUE(tree.tap(centreOf(tree, "tab:media")));
    }
    EXPECT_EQ(vm.activeTab(), NotchTab::media);
    {
        const auto tree = islandTree(vm);
        EXPECT_TRUE(tree.tap(centreOf(tree, "headerButton:pin")));
        EXPECT_TRUE(tree.tap(centreOf(tree, "headerButton:slider.horizontal.3")));
    }
    EXPECT_TRUE(vm.isPinnedOpen());
    EXPECT_EQ(preferencesShown, 1);

    EXPECT_TRUE(islandTree(vm).keyPressed(KeyPress{.key = "f", .control = true}));
    ASSERT_TRUE(vm.isSearchActive());
    {
        const auto tree = islandTree(vm);
        EXPECT_TRUE(enterText(tree.find(TestId{"searchField"}), "ram"));
    }
    EXPECT_EQ(vm.searchQuery(), "ram");
    {
        const auto tree = islandTree(vm);
        EXPECT_TRUE(cancelText(tree.find(TestId{"searchField"})));
    }
    EXPECT_FALSE(vm.isSearchActive());
    EXPECT_EQ(vm.searchQuery(), "");
    EXPECT_EQ(vm.visualState(), NotchVisualState::expanded);

    {
        const auto tree = islandTree(vm);
        EXPECT_TRUE(tree.tap(centreOf(tree, "headerButton:chevron.up")));
    }
    EXPECT_EQ(vm.visualState(), NotchVisualState::collapsed);
    EXPECT_FALSE(vm.isPinnedOpen());
}

TEST_F(NotchIslandModelBindingTest, theViewsReadThePublishedState) {
    auto& vm = makeModel();
    vm.toggleIsland();
    vm.setLanguage(dovu::DovuLanguage::tr);
    const auto tree = islandTree(vm);
    EXPECT_TRUE(tree.findText("Paket"));
    EXPECT_TRUE(tree.find(TestId{"pillHeaderBar"}));
    EXPECT_TRUE(tree.find(TestId{"headerButton:magnifyingglass"}));
}

} // namespace
} // namespace notch::testing
