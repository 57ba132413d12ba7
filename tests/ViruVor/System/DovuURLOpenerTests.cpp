#include "Platform/Core/Files/AtomicFile.hpp"
#include "ViruVor/System/DovuURLOpener.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using dovu::DovuProcessError;
using dovu::DovuURLOpener;

namespace {

class PathOverride {
public:
    explicit PathOverride(const std::string& path) : m_old(std::getenv("PATH") ? std::getenv("PATH") : "") {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", m_old.c_str(), 1); }

private:
    std::string m_old;
};

void writeScript(const std::filesystem::path& file, const std::string& body) {
    ASSERT_TRUE(platform::AtomicFile::write(file, "#!/bin/sh\n" + body + "\n"));
    ::chmod(file.c_str(), 0755);
}

} // namespace

TEST(DovuURLOpener, handsTheURLToTheOpenerOnPathWithoutAShell) {
    testing_support::TemporaryDirectory folder;
    const auto log = folder / "opened.txt";
    writeScript(folder / "xdg-open", "printf '%s|' \"$@\" > '" + log.string() + "'");
    PathOverride path(folder.path().string());
    ASSERT_TRUE(DovuURLOpener::open("orvonotch://expand?tab=shelf&x=$(touch pwned)"));
    EXPECT_EQ(platform::AtomicFile::read(log).value(), "orvonotch://expand?tab=shelf&x=$(touch pwned)|");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(DovuURLOpener, reportsAMissingOrRefusingOpener) {
    testing_support::TemporaryDirectory folder;
    {
        PathOverride path((folder / "empty").string());
        auto missing = DovuURLOpener::open("https://example.com");
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error().kind(), DovuProcessError::Kind::binaryNotFound);
    }
    writeScript(folder / "xdg-open", "echo 'no handler' >&2; exit 3");
    PathOverride path(folder.path().string());
    auto refused = DovuURLOpener::open("orvonotch://toggle");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), DovuProcessError::Kind::nonZeroExit);
    EXPECT_EQ(refused.error().code(), 3);
    EXPECT_FALSE(DovuURLOpener::open("--help"));
}
