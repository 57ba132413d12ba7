#include "DovuNotchApp/App/DovuNotchMain.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"
#include "support/WaitUntil.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

const std::filesystem::path programs = DOVU_BUNDLE_EXECUTABLES;

TEST(DovuNotchMain, withoutADisplaySaysSoInOneLineAndEndsWithStatusOne) {
    testing_support::TemporaryDirectory home;
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    testing_support::ChildProcess app({(programs / "DovuNotch").string()},
                                      {{"DISPLAY", ""},
                                       {"WAYLAND_DISPLAY", ""},
                                       {"QT_QPA_PLATFORM", ""},
                                       {"HOME", home.path().string()},
                                       {"XDG_DATA_HOME", (home / "data").string()},
                                       {"XDG_CONFIG_HOME", (home / "config").string()},
                                       {"XDG_RUNTIME_DIR", (home / "runtime").string()}},
                                      (home / "output.txt").string());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !app.isRunning(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(WIFEXITED(app.exitStatus()) && WEXITSTATUS(app.exitStatus()) == 1) << app.exitStatus();

    std::ifstream stream(home / "output.txt");
    const std::string output{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    EXPECT_EQ(output, "DovuNotch: no graphical session to show on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                      "`orvonotch-cli doctor` explains more.\n");
}

// A build folder and an install's prefix side by side, each with the bundle's program; the
// install's desktop entry names the link in the prefix's bin folder.
TEST(DovuNotchMain, aDevelopmentBuildLeavesTheHandlerToAnInstalledCopy) {
    testing_support::TemporaryDirectory folder;
    const auto bundleProgram = std::filesystem::path("DovuNotch.app/Contents/MacOS/DovuNotch");
    const auto build = folder / "clone/build" / bundleProgram;
    const auto otherBuild = folder / "old-clone/build" / bundleProgram;
    const auto installed = folder / "prefix/lib/dovunotch" / bundleProgram;
    for (const auto& program : {build, otherBuild, installed}) {
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\n";
    }
    std::ofstream(folder / "clone/build/CMakeCache.txt") << "\n";
    std::ofstream(folder / "old-clone/build/CMakeCache.txt") << "\n";
    std::filesystem::create_directories(folder / "prefix/bin");
    std::filesystem::create_symlink(installed, folder / "prefix/bin/DovuNotch");

    struct Row {
        const char* name;
        std::filesystem::path program;
        std::optional<std::filesystem::path> registered;
        bool registers;
    };
    const Row rows[] = {
        {"an installed copy, over a build's handler", installed, build, true},
        {"an installed copy, with no handler", installed, std::nullopt, true},
        {"a build, with no handler", build, std::nullopt, true},
        {"a build, over another build's handler", build, otherBuild, true},
        {"a build, over a handler whose program is gone", build, folder / "gone/bin/DovuNotch", true},
        {"a build, with the install's handler", build, folder / "prefix/bin/DovuNotch", false},
        {"a build, with the install's handler naming the bundle", build, installed, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(notch::DovuNotchMain::registersSchemeHandler(row.program, row.registered), row.registers);
    }
}

} // namespace
