#include "ViruVor/System/DovuBinaryLocator.hpp"

#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using dovu::DovuBinaryLocator;
namespace fs = std::filesystem;

namespace {

void writeTool(const fs::path& file, bool executable = true) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

class DovuBinaryLocatorTest : public testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        writeTool(m_root / "DovuNotch.app/Contents/MacOS/DovuNotch");
    }
    void TearDown() override { ::setenv("PATH", m_savedPath.c_str(), 1); }

    platform::ProgramBundle bundle() const {
        return platform::ProgramBundle(m_root / "DovuNotch.app/Contents/MacOS/DovuNotch");
    }
    fs::path resources() const { return m_root / "DovuNotch.app/Contents/Resources"; }

    testing_support::TemporaryDirectory m_root;
    std::string m_savedPath;
};

} // namespace

TEST_F(DovuBinaryLocatorTest, theBundledCopyComesBeforeEveryOtherPlace) {
    writeTool(resources() / "bin/dovu-locator-tool");
    writeTool(resources() / "dovu-locator-tool");
    writeTool(m_root / "extra/dovu-locator-tool");
    writeTool(m_root / "onPath/dovu-locator-tool");
    ::setenv("PATH", (m_root / "onPath").c_str(), 1);

    EXPECT_EQ(DovuBinaryLocator::locate("dovu-locator-tool", bundle(), {m_root / "extra"}),
              resources() / "bin/dovu-locator-tool");
    fs::remove(resources() / "bin/dovu-locator-tool");
    EXPECT_EQ(DovuBinaryLocator::locate("dovu-locator-tool", bundle(), {m_root / "extra"}),
              resources() / "dovu-locator-tool");
    fs::remove(resources() / "dovu-locator-tool");
    EXPECT_EQ(DovuBinaryLocator::locate("dovu-locator-tool", bundle(), {m_root / "extra"}),
              m_root / "extra/dovu-locator-tool");
}

TEST_F(DovuBinaryLocatorTest, aNameOnlyOnPathIsFoundThere) {
    writeTool(m_root / "second/dovu-locator-tool");
    ::setenv("PATH", ("::" + (m_root / "first").string() + ":" + (m_root / "second").string()).c_str(), 1);
    EXPECT_EQ(DovuBinaryLocator::locate("dovu-locator-tool", bundle()), m_root / "second/dovu-locator-tool");
}

TEST_F(DovuBinaryLocatorTest, filesThatAreNotExecutableAndFoldersAreSkipped) {
    writeTool(resources() / "bin/dovu-locator-tool", false);
    fs::create_directories(m_root / "extra/dovu-locator-tool");
    writeTool(m_root / "onPath/dovu-locator-tool");
    ::setenv("PATH", (m_root / "onPath").c_str(), 1);
    EXPECT_EQ(DovuBinaryLocator::locate("dovu-locator-tool", bundle(), {m_root / "extra"}),
              m_root / "onPath/dovu-locator-tool");
}

TEST_F(DovuBinaryLocatorTest, nothingFoundIsNone) {
    ::unsetenv("PATH");
    EXPECT_FALSE(DovuBinaryLocator::locate("dovu-locator-tool-nowhere", bundle()));
    // Without PATH the fixed program folders still serve.
    const auto shell = DovuBinaryLocator::locate("sh", bundle());
    ASSERT_TRUE(shell);
    const std::vector<fs::path> fixed{"/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/bin"};
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), shell->parent_path()), fixed.end()) << *shell;
}
