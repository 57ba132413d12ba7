#include "DovuNotchCore/Services/NotchAIAgentActivityDetector.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Processes/ProcProcessCpuSampler.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace notch {
namespace {

using enum NotchAgentActivityCategory;

struct Expected {
    std::int32_t pid;
    std::string processName;
    std::string displayName;
    NotchAgentActivityCategory category;
    double cpuPercent;
};

std::string fixtureListing() {
    return platform::AtomicFile::read(std::filesystem::path(DOVU_TEST_FIXTURES) / "agents" / "ps-listing.txt").value();
}

void expectEntries(const std::vector<NotchAgentActivityEntry>& entries, const std::vector<Expected>& expected) {
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].processName);
        const auto& entry = entries[index];
        EXPECT_EQ(entry.pid, expected[index].pid);
        EXPECT_EQ(entry.processName, expected[index].processName);
        EXPECT_EQ(entry.displayName, expected[index].displayName);
        EXPECT_EQ(entry.category, expected[index].category);
        EXPECT_DOUBLE_EQ(entry.cpuPercent, expected[index].cpuPercent);
        EXPECT_EQ(entry.id, std::to_string(entry.pid) + "-" + entry.processName);
    }
}

TEST(NotchAIAgentActivityDetector, fixtureListingAtTheDefaultThreshold) {
    // Skipped: ollama below 0.5, xcodebuild below 2, names that only begin with an exact-only
    // needle, the tool's own programs, and every line that does not parse.
    expectEntries(NotchAIAgentActivityDetector::parseProcessList(fixtureListing(), 0.5),
                  {
                      {101, "claude", "Claude Code", aiAgent, 12.5},
                      {115, "codex", "Codex CLI", aiAgent, 12.5},
                      {109, "clang", "Clang", compilerBuild, 9.0},
                      {116, "rustc", "Rust Compiler", compilerBuild, 7.0},
                      {106, "Claude Helper (Renderer)", "Claude Code", aiAgent, 4.5},
                      {111, "ollama-llama-server", "Ollama", localLLM, 3.0},
                      {105, "xcodebuild", "xcodebuild", compilerBuild, 2.0},
                      {117, "cargo", "Cargo Build", compilerBuild, 2.0},
                      {103, "ollama", "Ollama", localLLM, 0.5},
                  });
}

TEST(NotchAIAgentActivityDetector, aHigherThresholdAppliesToCompilersToo) {
    expectEntries(NotchAIAgentActivityDetector::parseProcessList(fixtureListing(), 5),
                  {
                      {101, "claude", "Claude Code", aiAgent, 12.5},
                      {115, "codex", "Codex CLI", aiAgent, 12.5},
                      {109, "clang", "Clang", compilerBuild, 9.0},
                      {116, "rustc", "Rust Compiler", compilerBuild, 7.0},
                  });
}

TEST(NotchAIAgentActivityDetector, nameMatchingRules) {
    struct Case {
        const char* name;
        std::string command;
        std::optional<std::string> displayName;
    };
    const std::vector<Case> cases{
        {"containsAnyCase", "/x/MyCLAUDEthing", "Claude Code"},
        {"exactOnlyPrefix", "/x/swift-frontend-2", std::nullopt},
        {"exactOnlyItself", "/x/swift-frontend", "Swift Compiler"},
        {"ownProgramNeverListed", "/x/OrvoNotch-Claude", std::nullopt},
        {"ollamaBeforeLlamaServer", "/x/llama-server-ollama", "Ollama"},
        {"llamaCli", "/x/llama-cli", "llama.cpp CLI"},
        {"mlx", "/x/mlx_lm.server", "Apple MLX LM"},
        {"rezuzove", "/x/RezuZove Helper", "RezuZove"},
        {"trailingSlash", "/x/opencode/", "OpenCode"},
        {"unknown", "/usr/bin/vim", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto entries = NotchAIAgentActivityDetector::filter({{7, 50, row.command}}, 0);
        if (row.displayName) {
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].displayName, *row.displayName);
        } else {
            EXPECT_TRUE(entries.empty());
        }
    }
}

TEST(NotchAIAgentActivityDetector, lineParsing) {
    struct Case {
        const char* name;
        std::string listing;
        std::size_t count;
    };
    const std::vector<Case> cases{
        {"empty", "", 0},
        {"onlyTwoFields", "12 3.0", 0},
        {"pidNotDecimal", "0x1f 3.0 claude", 0},
        {"pidTooLarge", "2147483648 3.0 claude", 0},
        {"pidWithPlus", "+12 3.0 claude", 1},
        {"cpuNotANumber", "12 nan% claude", 0},
        {"cpuNaNNeverPasses", "12 nan claude", 0},
        {"crLfAndOtherBreaks",
         "1 3 claude\r\n2 3 codex\r3 3 aider\u2028"
         "4 3 ollama\f5 3 rustc",
         5},
        {"badLineLeavesOthers", "1 x claude\n2 3 codex", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NotchAIAgentActivityDetector::parseProcessList(row.listing, 0).size(), row.count);
    }
}

TEST(NotchAIAgentActivityDetector, theCommandKeepsItsSpacesAfterTheSecondField) {
    const auto entries = NotchAIAgentActivityDetector::parseProcessList("7 1.0 /Apps/Code Tools/claude  desk", 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].processName, "claude  desk");
}

TEST(NotchAIAgentActivityDetector, entriesRoundTripThroughJson) {
    const NotchAgentActivityEntry entry(42, "ollama", "Ollama", localLLM, 3.25);
    EXPECT_EQ(entry.id, "42-ollama");
    EXPECT_EQ(NotchAgentActivityEntry::decode(entry.encode()).value(), entry);
    auto unknownCategory = entry.encode();
    unknownCategory["category"] = "robot";
    EXPECT_FALSE(NotchAgentActivityEntry::decode(unknownCategory));
    auto missingId = entry.encode();
    missingId.erase("id");
    EXPECT_FALSE(NotchAgentActivityEntry::decode(missingId));
}

TEST(NotchAIAgentActivityDetector, categoriesPresentThemselves) {
    EXPECT_EQ(displayTitle(aiAgent, dovu::DovuLanguage::en), "AI Agent");
    EXPECT_EQ(displayTitle(localLLM, dovu::DovuLanguage::tr), "Yerel LLM");
    EXPECT_EQ(displayTitle(compilerBuild, dovu::DovuLanguage::tr), "Derleme");
    EXPECT_EQ(symbolName(compilerBuild), "hammer.fill");
}

// A copy of /bin/sleep named like an agent, with a name longer than the kernel's 15 characters,
// and a busy shell named like a local model server.
TEST(NotchAIAgentActivityDetectorLive, findsRealProcessesByTheirWholeNameWithRecentCpu) {
    testing_support::TemporaryDirectory folder;
    const auto sleeper = folder / "claude-code-long-running-agent";
    const auto spinner = folder / "ollama-spinner";
    std::filesystem::copy_file("/bin/sleep", sleeper);
    std::filesystem::copy_file("/bin/sh", spinner);
    testing_support::ChildProcess idle({sleeper.string(), "30"}, {});
    testing_support::ChildProcess busy({spinner.string(), "-c", "while :; do :; done"}, {});
    ASSERT_TRUE(idle.started() && busy.started());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const platform::ProcProcessCpuSampler sampler(std::chrono::milliseconds(300));
    const auto entries = NotchAIAgentActivityDetector::detectActiveProcesses(sampler, 0);
    const auto find = [&](int pid) {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.pid == pid; });
    };
    const auto agent = find(idle.pid());
    ASSERT_NE(agent, entries.end());
    EXPECT_EQ(agent->processName, "claude-code-long-running-agent");
    EXPECT_EQ(agent->displayName, "Claude Code");
    EXPECT_LT(agent->cpuPercent, 5);
    const auto server = find(busy.pid());
    ASSERT_NE(server, entries.end());
    EXPECT_EQ(server->displayName, "Ollama");
    // The lifetime average of a process this young would say little; the recent share shows it spinning.
    EXPECT_GT(server->cpuPercent, 5);
}

} // namespace
} // namespace notch
