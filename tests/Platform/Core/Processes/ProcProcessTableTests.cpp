#include "Platform/Core/Processes/ProcProcessTable.hpp"

#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using platform::ProcProcessTable;

TEST(ProcProcessTable, readsTheRunningTestItself) {
    ProcProcessTable table;
    auto self = table.process(table.currentProcessId());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->parentPid, ::getppid());
    EXPECT_EQ(self->executable, std::filesystem::read_symlink("/proc/self/exe"));
    EXPECT_FALSE(self->name.empty());
}

TEST(ProcProcessTable, readsStatLinesAsTheKernelWritesThem) {
    testing_support::TemporaryDirectory root;
    auto writeStat = [&](int pid, const std::string& line) {
        std::filesystem::create_directories(root / std::to_string(pid));
        std::ofstream(root / std::to_string(pid) / "stat") << line << "\n";
    };
    writeStat(40, "40 (Web Content) S 12 40 40 0 -1");
    writeStat(41, "41 (odd) name)) R 1 41 41 0 -1");
    writeStat(42, "42 no parentheses S 1");
    writeStat(43, "43 (short) S");
    writeStat(45, "45 (spaced) S\t 9  45 45");
    std::filesystem::create_symlink("/usr/lib/browser/browser", root / "40" / "exe");
    ProcProcessTable table(root.path());

    auto content = table.process(40);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->name, "Web Content");
    EXPECT_EQ(content->parentPid, 12);
    EXPECT_EQ(content->executable, "/usr/lib/browser/browser");

    auto odd = table.process(41);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->name, "odd) name)");
    EXPECT_EQ(odd->parentPid, 1);
    EXPECT_TRUE(odd->executable.empty());

    auto spaced = table.process(45);
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->parentPid, 9);

    EXPECT_FALSE(table.process(42));
    EXPECT_FALSE(table.process(43));
    EXPECT_FALSE(table.process(44));
    EXPECT_FALSE(table.process(0));
}

} // namespace
