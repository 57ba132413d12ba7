#include "ViruVor/UI/VersionAndLogs/DovuVersionAndLogsView.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "fakes/FakeClipboard.hpp"
#include "fakes/FakeFileRevealer.hpp"
#include "fakes/FakeSystemLog.hpp"
#include "fakes/FakeTextSystem.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace dovu {
namespace {

using namespace platform::ui;
namespace fs = std::filesystem;

const platform::ui::test::FakeTextSystem fakeText;

DovuReleaseLogRecord release(std::string version, std::int64_t build, std::string summary) {
    DovuReleaseLogRecord record;
    record.timestamp = "2025-02-0" + std::to_string(build % 9 + 1) + "T10:00:00Z";
    record.app = "DovuNotch";
    record.toVersion = std::move(version);
    record.toBuild = build;
    record.summary = std::move(summary);
    return record;
}

class DovuVersionAndLogsViewTest : public ::testing::Test {
protected:
    DovuVersionAndLogsView viewer(std::vector<DovuReleaseLogRecord> bundled = {},
                                  std::vector<DovuReleaseLogRecord> fallback = {}) {
        DovuVersionAndLogsView view{.appName = "DovuNotch",
                                    .version = {"2.0.0", "200"},
                                    .logger = m_logger,
                                    .fallbackReleases = std::move(fallback),
                                    .clipboard = &m_clipboard,
                                    .revealer = &m_revealer};
        view.bundledReleases = [bundled](const std::string&) { return bundled; };
        view.uiState = m_state;
        view.openURL = [](const std::string&) {};
        return view;
    }
    LayoutTree laidOut(const DovuVersionAndLogsView& view) { return layout(view.body(), {880, 2400}, fakeText); }
    bool press(const LayoutTree& tree, const std::string& id) {
        const auto element = tree.find(TestId{id});
        return element && tree.perform(tree.firstActionIn(element));
    }
    std::vector<std::string> shownMessages(const LayoutTree& tree) {
        std::vector<std::string> messages;
        for (const auto& entry : m_state->entries) {
            if (tree.find(TestId{"entry:" + entry.id})) {
                messages.push_back(entry.message);
            }
        }
        return messages;
    }

    testing_support::TemporaryDirectory m_folder;
    std::shared_ptr<DovuAppLogger> m_logger = std::make_shared<DovuAppLogger>(
        "DovuNotch", m_folder.path() / "logs", DovuAppLogger::defaultMaxFileBytes,
        DovuAppLogger::defaultMaxRotatedFiles,
        [] {
            return DovuAppVersion{"2.0.0", "200"};
        },
        std::make_shared<fakes::FakeSystemLog>());
    fakes::FakeClipboard m_clipboard;
    fakes::FakeFileRevealer m_revealer;
    std::shared_ptr<DovuVersionLogsViewState> m_state = std::make_shared<DovuVersionLogsViewState>();
};

TEST_F(DovuVersionAndLogsViewTest, showsTheNewest120AndCopiesTheNewest250OldestFirst) {
    for (int line = 1; line <= 500; ++line) {
        m_logger->info("line " + std::to_string(line), "test");
    }
    const auto view = viewer();
    view.reloadAll(*m_state);
    ASSERT_EQ(m_state->entries.size(), 120u);
    EXPECT_EQ(m_state->entries.front().message, "line 500");
    EXPECT_EQ(m_state->entries.back().message, "line 381");
    auto tree = laidOut(view);
    EXPECT_TRUE(tree.findText("Copy"));
    ASSERT_TRUE(press(tree, "copy"));
    std::istringstream copied(m_clipboard.text().value_or(""));
    std::vector<std::string> lines;
    for (std::string line; std::getline(copied, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 250u);
    EXPECT_NE(lines.front().find("] [INFO] [v2.0.0#200] [test] line 251"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("line 500"), std::string::npos);
    tree = laidOut(view);
    EXPECT_TRUE(tree.findText("Copied"));
    EXPECT_FALSE(tree.findText("Copy"));
}

TEST_F(DovuVersionAndLogsViewTest, theLevelFilterKeepsTheLevelAndAbove) {
    m_logger->debug("quiet", "a");
    m_logger->info("told", "a");
    m_logger->warn("careful", "a");
    const auto view = viewer();
    view.reloadAll(*m_state);
    struct Row {
        DovuLogLevel level;
        std::vector<std::string> shown;
    };
    for (const Row& row :
         {Row{DovuLogLevel::debug, {"careful", "told", "quiet"}}, Row{DovuLogLevel::info, {"careful", "told"}},
          Row{DovuLogLevel::warn, {"careful"}}, Row{DovuLogLevel::error, {}}}) {
        SCOPED_TRACE(label(row.level));
        view.selectLevel(*m_state, row.level);
        const auto tree = laidOut(view);
        EXPECT_EQ(shownMessages(tree), row.shown);
        EXPECT_EQ(static_cast<bool>(tree.findText("No runtime log entries match the filter yet.")), row.shown.empty());
    }
}

TEST_F(DovuVersionAndLogsViewTest, bundledReleasesWinOverTheFallbackWhichWinsOverNothing) {
    struct Row {
        const char* name;
        std::vector<DovuReleaseLogRecord> bundled;
        std::vector<DovuReleaseLogRecord> fallback;
        std::vector<std::string> shown;
    };
    const Row rows[] = {
        {"bundled",
         {release("2.0.0", 200, "New"), release("1.9.0", 190, "")},
         {release("0.1.0", 1, "Old")},
         {"v2.0.0", "v1.9.0"}},
        {"fallback", {}, {release("0.1.0", 1, "Old"), release("0.2.0", 2, "Older")}, {"v0.1.0", "v0.2.0"}},
        {"none", {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_state = std::make_shared<DovuVersionLogsViewState>();
        const auto view = viewer(row.bundled, row.fallback);
        view.reloadAll(*m_state);
        const auto tree = laidOut(view);
        std::vector<std::string> shown;
        for (const auto& record : m_state->releases) {
            ASSERT_TRUE(tree.find(TestId{"release:" + record.id()}));
            shown.push_back("v" + record.toVersion);
        }
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(static_cast<bool>(tree.findText("No release log records found for this build.")), row.shown.empty());
    }
    m_state = std::make_shared<DovuVersionLogsViewState>();
    const auto view = viewer({release("2.0.0", 200, "")});
    view.reloadAll(*m_state);
    const auto tree = laidOut(view);
    // An empty summary leaves its line out; the build line and date stay.
    EXPECT_TRUE(tree.findText("Build 200 · patch/Changed"));
    EXPECT_TRUE(tree.findText("2025-02-03"));
    EXPECT_TRUE(tree.findText("v2.0.0 (200)"));
    EXPECT_TRUE(tree.findText("#200"));
}

TEST_F(DovuVersionAndLogsViewTest, clearEmptiesTheListAndKeepsWhatIsLoggedAfterwards) {
    m_logger->info("before", "a");
    // Another process of the app appending to the same file.
    std::ofstream other(m_logger->currentLogFile(), std::ios::app);
    const auto view = viewer();
    view.reloadAll(*m_state);
    ASSERT_EQ(m_state->entries.size(), 1u);
    ASSERT_TRUE(press(laidOut(view), "clear"));
    EXPECT_TRUE(m_state->entries.empty());
    DovuLogEntry late;
    late.id = "late";
    late.timestamp = "2025-03-01T09:05:07.123Z";
    late.level = DovuLogLevel::warn;
    late.category = "cli";
    late.message = "after the clear";
    other << late.jsonLine() << "\n" << std::flush;
    m_logger->info("mine after the clear", "a");
    EXPECT_TRUE(m_state->entries.empty());
    ASSERT_TRUE(press(laidOut(view), "reload"));
    ASSERT_EQ(m_state->entries.size(), 2u);
    EXPECT_EQ(m_state->entries[1].message, "after the clear");
    EXPECT_TRUE(laidOut(view).findText("09:05:07")) << "the time of its UTC stamp";
}

TEST_F(DovuVersionAndLogsViewTest, folderRevealsTheLogAndTheCloseButtonNeedsAnAction) {
    auto view = viewer();
    ASSERT_TRUE(press(laidOut(view), "folder"));
    EXPECT_EQ(m_revealer.revealed.size(), 1u);
    EXPECT_FALSE(laidOut(view).find(TestId{"close"}));
    int closes = 0;
    view.onClose = [&closes] { ++closes; };
    const auto tree = laidOut(view);
    EXPECT_TRUE(tree.findText("DovuNotch · Version & Logs"));
    EXPECT_TRUE(tree.keyPressed(KeyPress{"escape"}));
    EXPECT_EQ(closes, 1);
}

TEST_F(DovuVersionAndLogsViewTest, theLogsHeaderPutsItsControlsUnderTheTitleWhenARowIsTooNarrow) {
    const auto view = viewer();
    for (const double width : {880.0, 560.0}) {
        SCOPED_TRACE(width);
        const auto tree = layout(view.body(), {width, 2400}, fakeText);
        const auto title = tree.findText("Rotating Runtime Logs");
        const auto clear = tree.find(TestId{"clear"});
        ASSERT_TRUE(title && clear);
        EXPECT_FALSE(title.textLayout()->truncated);
        const bool oneRow = clear.frame().minY() < title.frame().maxY();
        EXPECT_EQ(oneRow, width == 880.0);
        EXPECT_GT(clear.frame().minX(), title.frame().maxX() - (oneRow ? 0 : width)) << "controls keep to the right";
        EXPECT_LE(clear.frame().maxX(), width);
    }
}

// The entry's UTC time whatever the machine's zone: the same hours as the log file and its copy.
TEST(DovuVersionAndLogsTimeCell, showsTheStampsUtcTimeOrTheFirstEightCharacters) {
    struct Case {
        const char* name;
        const char* zone;
        const char* timestamp;
        const char* expected;
    };
    const Case cases[] = {
        {"utcStamp", "UTC0", "2025-03-01T09:05:07.123Z", "09:05:07"},
        {"namedZoneEastOfUtc", "Asia/Tokyo", "2026-01-31T09:15:00.123Z", "09:15:00"},
        // A POSIX rule needs no zone files.
        {"zoneRuleEastOfUtc", "JST-9", "2026-01-31T09:15:00.123Z", "09:15:00"},
        {"zoneRuleWestAcrossMidnight", "XYZ5", "2025-03-01T03:00:59Z", "03:00:59"},
        {"stampWithoutFraction", "UTC0", "2025-03-01T09:05:07Z", "09:05:07"},
        {"notADate", "UTC0", "yesterday at noon", "yesterda"},
        {"shortAfterTheT", "UTC0", "2025T1:2", "1:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScopedEnvironment zone;
        zone.set("TZ", c.zone);
        ::tzset();
        EXPECT_EQ(DovuVersionAndLogsView::timeCell(c.timestamp), c.expected);
    }
    ::tzset();
}

} // namespace
} // namespace dovu
