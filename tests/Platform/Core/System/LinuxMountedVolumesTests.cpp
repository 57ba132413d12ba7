#include "Platform/Core/System/LinuxMountedVolumes.hpp"

#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LinuxMountedVolumes, aPlainFolderIsNotAMountedVolume) {
    testing_support::TemporaryDirectory folder;
    std::filesystem::create_directories(folder / "Work");
    const LinuxMountedVolumes volumes({folder.path()});
    EXPECT_EQ(volumes.mountedVolume("Work"), std::nullopt);
    EXPECT_EQ(volumes.mountedVolume("Missing"), std::nullopt);
}

TEST(LinuxMountedVolumes, aMountPointGivesItsSpaceAndNamesCannotLeaveTheFolder) {
    // /proc is a file system of its own directly below /.
    const LinuxMountedVolumes volumes({"/"});
    EXPECT_TRUE(volumes.mountedVolume("proc").has_value());
    EXPECT_EQ(volumes.mountedVolume(".."), std::nullopt);
    EXPECT_EQ(volumes.mountedVolume("proc/self"), std::nullopt);
    EXPECT_EQ(volumes.mountedVolume(""), std::nullopt);
}

} // namespace
} // namespace platform
