#include "DovuNotchApp/ViewModel/NotchEmblemApplicationIcons.hpp"
#include "fakes/FakeWorkspace.hpp"
#include "support/GuiApplication.hpp"

#include <gtest/gtest.h>

namespace notch {
namespace {

TEST(NotchEmblemApplicationIcons, SuiteBundlesShowTheirEmblemOthersNone) {
    platform::test::ensureGuiApplication();
    fakes::FakeWorkspace workspace("/home/user", {});
    workspace.setRunning(
        {{42, "org.example.player", "Player", "/opt/Apps/DovuRAM.app"}, {43, "org.example.tool", "Tool", {}}});
    NotchEmblemApplicationIcons icons(workspace);

    const auto ram = icons.iconForFile("/Applications/DovuRAM.app", {28, 28});
    ASSERT_TRUE(ram);
    EXPECT_EQ(ram->width(), 56); // drawn at twice the point size
    EXPECT_EQ(ram->size(), (platform::Size{28, 28}));
    EXPECT_FALSE(icons.iconForFile("/Applications/Unknown Thing.app", {28, 28}));
    EXPECT_FALSE(icons.iconForFile("/usr/bin/DovuRAM", {28, 28}));

    EXPECT_EQ(icons.applicationPath("org.example.player"), std::filesystem::path("/opt/Apps/DovuRAM.app"));
    EXPECT_FALSE(icons.applicationPath("org.example.tool")); // runs, but from no bundle
    EXPECT_FALSE(icons.applicationPath("org.example.none"));
}

} // namespace
} // namespace notch
