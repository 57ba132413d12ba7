#include "Platform/Core/Desktop/DbusFileRevealer.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Files/FileUrl.hpp"
#include "support/FakeFileManager.hpp"
#include "support/PrivateSessionBus.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <sdbus-c++/sdbus-c++.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

using testing_support::FakeFileManager;

class DbusFileRevealerTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_bus.started()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        m_environment.set("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
        ASSERT_TRUE(
            platform::AtomicFile::write(m_opener, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + m_log.string() + "'\n"));
        ::chmod(m_opener.c_str(), 0755);
        std::filesystem::create_directories(m_file.parent_path());
        ASSERT_TRUE(platform::AtomicFile::write(m_file, "hello"));
    }

    // The opener runs detached: wait a bounded time for what it wrote.
    std::string openerLog() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(m_log) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return platform::AtomicFile::read(m_log).valueOr("");
    }

    static bool eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    testing_support::PrivateSessionBus m_bus;
    testing_support::ScopedEnvironment m_environment;
    testing_support::TemporaryDirectory m_folder;
    const std::filesystem::path m_opener = m_folder / "xdg-open";
    const std::filesystem::path m_log = m_folder / "opened.txt";
    const std::filesystem::path m_file = m_folder / "shelf dir" / "report $(touch pwned).txt";
};

TEST_F(DbusFileRevealerTest, asksTheFileManagerOnTheSessionBusToSelectTheFile) {
    FakeFileManager fileManager(m_bus.address());
    platform::DbusFileRevealer revealer(m_opener);
    ASSERT_TRUE(revealer.reveal(m_file));
    ASSERT_TRUE(eventually([&] { return !fileManager.shown().empty(); }));
    const auto shown = fileManager.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].starts_with("file:///"));
    EXPECT_EQ(platform::FileUrl::toPath(shown[0]), m_file) << shown[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(m_log)) << "the folder fallback stays unused";
}

TEST_F(DbusFileRevealerTest, withoutAFileManagerOpensTheContainingFolderWithoutAShell) {
    platform::DbusFileRevealer revealer(m_opener);
    ASSERT_TRUE(revealer.reveal(m_file));
    EXPECT_EQ(openerLog(), (m_folder / "shelf dir").string() + "|");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "shelf dir" / "pwned"));

    m_environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EXPECT_FALSE(platform::DbusFileRevealer(m_folder / "missing-opener").reveal(m_file));
}

TEST_F(DbusFileRevealerTest, aFileManagerThatDoesNotAnswerKeepsNoCallerWaiting) {
    // Owns the name and never reads a call, like a file manager the bus is still starting.
    auto silent = sdbus::createSessionBusConnectionWithAddress(m_bus.address());
    silent->requestName("org.freedesktop.FileManager1");
    platform::DbusFileRevealer revealer(m_opener);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(revealer.reveal(m_file));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    // Once the call gives up, the folder opens instead.
    EXPECT_EQ(openerLog(), (m_folder / "shelf dir").string() + "|");
}

} // namespace
