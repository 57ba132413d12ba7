#include "ViruVor/System/DovuSuiteCLIBridge.hpp"

#include <gtest/gtest.h>

using dovu::DovuSuiteApp;
using dovu::DovuSuiteCLIBridge;
using dovu::DovuSuiteCLIInvocation;
using dovu::DovuSuiteCommandEnvelope;
using dovu::DovuSuiteCommandKind;
using Arguments = std::vector<std::string>;

namespace {

DovuSuiteCommandEnvelope envelope(DovuSuiteCommandKind kind, std::optional<std::string> payload = std::nullopt,
                                  std::optional<std::string> targetName = std::nullopt,
                                  std::optional<std::int32_t> targetPID = std::nullopt) {
    return {.id = platform::Uuid::random(),
            .timestamp = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
            .sourceApp = DovuSuiteApp::dovuNotch,
            // The tool's app follows from the kind alone, whatever the envelope names.
            .targetApp = DovuSuiteApp::dovuNotch,
            .kind = kind,
            .targetPID = targetPID,
            .targetName = std::move(targetName),
            .payload = std::move(payload)};
}

struct InvocationCase {
    const char* name;
    DovuSuiteCommandEnvelope envelope;
    std::optional<DovuSuiteCLIInvocation> expected;
};

std::optional<DovuSuiteCLIInvocation> tool(DovuSuiteApp app, Arguments arguments) {
    return DovuSuiteCLIInvocation{app, std::move(arguments)};
}

} // namespace

TEST(DovuSuiteCLIBridge, invocationTable) {
    using K = DovuSuiteCommandKind;
    const InvocationCase cases[] = {
        {"toggleOnTrimmed", envelope(K::voltToggleTopUp, "  on \n"),
         tool(DovuSuiteApp::dovuVolt, {"topup", "on", "--json"})},
        {"toggleUnknownWord", envelope(K::voltToggleTopUp, "YES"),
         tool(DovuSuiteApp::dovuVolt, {"topup", "toggle", "--json"})},
        {"toggleAbsent", envelope(K::voltToggleTopUp), tool(DovuSuiteApp::dovuVolt, {"topup", "toggle", "--json"})},
        {"toggleOffUpperCase", envelope(K::wallToggleLockdown, "Disabled"),
         tool(DovuSuiteApp::dovuWall, {"lockdown", "off", "--json"})},
        {"freezePIDOne", envelope(K::ramFreezePID, std::nullopt, "worker", 1), std::nullopt},
        {"freezePIDWithName", envelope(K::ramFreezePID, std::nullopt, "worker", 812),
         tool(DovuSuiteApp::dovuRAM, {"freeze", "812", "--json", "--name", "worker"})},
        {"killTreeByPID", envelope(K::killProcessTree, "p", "n", 900),
         tool(DovuSuiteApp::dovuKill, {"kill-tree", "900", "--json"})},
        {"killTreeNameBeforePayload", envelope(K::killProcessTree, "p", "n", 0),
         tool(DovuSuiteApp::dovuKill, {"kill-tree", "n", "--json"})},
        {"killTreeNothing", envelope(K::killProcessTree, " ", std::nullopt, 1), std::nullopt},
        {"queryFromJSON", envelope(K::dbRunQuery, R"({"file":" /tmp/a.db ","query":"select 1"})"),
         tool(DovuSuiteApp::dovuDB, {"query", "/tmp/a.db", "select 1", "--json"})},
        {"queryFromSeparator", envelope(K::dbRunQuery, "/tmp/a.db :: select 1"),
         tool(DovuSuiteApp::dovuDB, {"query", "/tmp/a.db", "select 1", "--json"})},
        {"queryFromTargetName", envelope(K::dbRunQuery, "select 1", "/tmp/a.db"),
         tool(DovuSuiteApp::dovuDB, {"query", "/tmp/a.db", "select 1", "--json"})},
        {"queryWithoutPath", envelope(K::dbRunQuery, "select 1"), std::nullopt},
        {"queryJSONWithNonStringPath", envelope(K::sheetRunSQL, R"({"path":3,"file":"/b.csv","sql":"x"})"),
         tool(DovuSuiteApp::dovuSheet, {"sql", "/b.csv", "x", "--json"})},
        {"blankPayloadIsAbsent", envelope(K::readSaveURL, " \t\n"),
         tool(DovuSuiteApp::dovuRead, {"save", "--clipboard", "--json"})},
        {"saveWithTitle", envelope(K::readSaveURL, "https://a.example", "A"),
         tool(DovuSuiteApp::dovuRead, {"save", "https://a.example", "--json", "--title", "A"})},
        {"optionalValueLeftOut", envelope(K::gitRefresh), tool(DovuSuiteApp::dovuGit, {"refresh", "--json"})},
        {"snapshotWithBoth", envelope(K::vmCreateSnapshot, "before-update", "ubuntu"),
         tool(DovuSuiteApp::dovuVM, {"snapshot", "ubuntu", "before-update"})},
        {"planFallsBackToAll", envelope(K::backupRunPlan), tool(DovuSuiteApp::dovuBackup, {"run", "--all"})},
        {"defaultRescueRoot", envelope(K::rescueScanSnapshots),
         tool(DovuSuiteApp::dovuRescue, {"snapshots", "/", "--json"})},
        {"defaultTLSScope", envelope(K::serveToggleTLS), tool(DovuSuiteApp::dovuServe, {"secure", "all"})},
        {"barProfile", envelope(K::barSwitchProfile, std::nullopt, "work"),
         tool(DovuSuiteApp::dovuBar, {"profile", "use", "work", "--json"})},
        {"doctor", envelope(K::deviceCheckDoctor), tool(DovuSuiteApp::dovuDeviceCheck, {"doctor", "--json"})},
        {"openLabHasNoForm", envelope(K::deviceCheckOpenLab), std::nullopt},
        {"openStudioHasNoForm", envelope(K::deviceCheckOpenStudio), std::nullopt},
        {"headlessWithoutForm", envelope(K::musicSetVolume, "0.750"), std::nullopt},
        {"askNeedsPayload", envelope(K::mindAskPrompt), std::nullopt},
        // A value starting with "-" never reaches the tool where it would read as an option.
        {"dashValueAfterTerminator", envelope(K::findQuickSearch, "--delete-all"),
         tool(DovuSuiteApp::dovuFind, {"search", "--limit", "25", "--json", "--", "--delete-all"})},
        {"dashValuesKeepTheirOrder", envelope(K::dbRunQuery, "-x.db :: select 1"),
         tool(DovuSuiteApp::dovuDB, {"query", "--json", "--", "-x.db", "select 1"})},
        {"dashOptionValueJoined", envelope(K::deviceCheckExportPDF, "-rf"),
         tool(DovuSuiteApp::dovuDeviceCheck, {"export-pdf", "--json", "--out=-rf"})},
        {"dashNameJoined", envelope(K::ramFreezePID, std::nullopt, "-evil", 812),
         tool(DovuSuiteApp::dovuRAM, {"freeze", "812", "--json", "--name=-evil"})},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuSuiteCLIBridge::invocation(row.envelope), row.expected);
    }
}

TEST(DovuSuiteCLIBridge, onlyHeadlessKindsHaveForms) {
    std::size_t forms = 0;
    for (auto kind : DovuSuiteCommandKind::allCases()) {
        SCOPED_TRACE(kind.rawValue());
        // With every input given, each kind of the table yields its form.
        const auto call = DovuSuiteCLIBridge::invocation(envelope(kind, "/tmp/a.db :: select 1", "name", 812));
        if (call) {
            ++forms;
            EXPECT_TRUE(kind.isHeadlessFeature());
            EXPECT_FALSE(call->arguments.empty());
        }
    }
    EXPECT_EQ(forms, 60u);
}

TEST(DovuSuiteCLIBridge, summaryRules) {
    struct Row {
        const char* name;
        std::string out;
        std::string err;
        std::int32_t exitCode;
        std::string expected;
    };
    const Row rows[] = {
        {"emptySummaryThenMessage", R"({"summary":"","message":"Done"})", "", 0, "Done"},
        {"errorKey", R"({"error":"disk busy"})", "warn", 1, "disk busy"},
        {"nonStringSummary", R"({"summary":5,"error":"bad"})", "", 1, "bad"},
        {"arrayCount", "[1,2,3]", "", 0, "x: 3 item(s)"},
        {"arrayCountWhateverTheExit", "[]", "boom", 4, "x: 0 item(s)"},
        {"emptyWithExitCode", "", "", 2, "x exited with code 2."},
        {"emptySuccess", "", "", 0, "x completed."},
        {"firstNonBlankLine", "\n\n  ready\nmore", "", 0, "ready"},
        {"stderrOnFailure", "out line", "\r\nfirst error\nsecond", 3, "first error"},
        {"stdoutWhenStderrEmpty", "only out", "", 3, "only out"},
        {"objectWithoutKeysFallsToLines", R"({"count":2})", "", 0, R"({"count":2})"},
        {"unicodeLineSeparator", "\u2028\u00a0 first\u2029second", "", 0, "first"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuSuiteCLIBridge::extractSummary(row.out, row.err, "x", row.exitCode), row.expected);
    }
}

TEST(DovuSuiteCLIBridge, dataChangedName) {
    EXPECT_EQ(DovuSuiteCLIBridge::dataChangedNotificationName(DovuSuiteApp::dovuRAM),
              "com.ruvazevu.suite.datachanged.orvoram");
}
