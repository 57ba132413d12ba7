#include "ViruVor/System/DovuReleaseLogReader.hpp"

#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using dovu::DovuLanguage;
using dovu::DovuReleaseLogReader;
using dovu::DovuReleaseLogRecord;
namespace fs = std::filesystem;

namespace {

const fs::path fixtures = DOVU_TEST_FIXTURES "/release-log";

std::vector<std::string> summaries(const std::vector<DovuReleaseLogRecord>& records) {
    std::vector<std::string> texts;
    for (const auto& record : records) {
        texts.push_back(record.summary);
    }
    return texts;
}

} // namespace

TEST(DovuReleaseLogRecord, anEmptyObjectIsAllDefaults) {
    const auto record = DovuReleaseLogRecord::fromJson("{}");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fromVersion, "0.0.0");
    EXPECT_EQ(record->toVersion, "1.0.0");
    EXPECT_EQ(record->fromBuild, 0);
    EXPECT_EQ(record->toBuild, 100);
    EXPECT_EQ(record->bumpKind, "patch");
    EXPECT_EQ(record->section, "Changed");
    EXPECT_TRUE(record->summary.empty() && record->details.empty() && record->summaryI18n.empty() &&
                record->detailsI18n.empty() && record->gitCommit.empty());
    EXPECT_EQ(record->id(), "--1.0.0-100");
    EXPECT_EQ(record->shortDate(), "");
}

TEST(DovuReleaseLogRecord, shortDateAndRoundTrip) {
    auto record =
        DovuReleaseLogRecord::fromJson(R"({"timestamp":"2025-03-01T10:00:00Z","app":"Notes",)"
                                       R"("details":["a"],"summary_i18n":{"tr":"x"},"details_i18n":{"tr":["y"]},)"
                                       R"("unknown":5})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->shortDate(), "2025-03-01");
    EXPECT_EQ(DovuReleaseLogRecord::fromJson(R"({"timestamp":"2025"})")->shortDate(), "2025");
    EXPECT_EQ(record->toJson(), R"({"timestamp":"2025-03-01T10:00:00Z","app":"Notes","fromVersion":"0.0.0",)"
                                R"("toVersion":"1.0.0","fromBuild":0,"toBuild":100,"bumpKind":"patch",)"
                                R"("section":"Changed","summary":"","details":["a"],"gitCommit":"",)"
                                R"("summary_i18n":{"tr":"x"},"details_i18n":{"tr":["y"]}})");
    EXPECT_EQ(DovuReleaseLogRecord::fromJson(record->toJson()), record);
}

TEST(DovuReleaseLogRecord, textForALanguage) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> summaries;
        DovuLanguage language;
        std::string expected;
    };
    const Case cases[] = {
        {"own", {{"tr", "tr text"}, {"en", "en text"}}, DovuLanguage::tr, "tr text"},
        {"portugalTakesBrazil", {{"pt-BR", "br text"}, {"en", "en text"}}, DovuLanguage::ptPT, "br text"},
        {"brazilDoesNotTakePortugal", {{"pt-PT", "pt text"}, {"en", "en text"}}, DovuLanguage::ptBR, "en text"},
        {"traditionalTakesSimplified", {{"zh-Hans", "hans"}}, DovuLanguage::zhHant, "hans"},
        {"emptyCountsAsMissing", {{"de", ""}, {"en", "en text"}}, DovuLanguage::de, "en text"},
        {"sourceLast", {}, DovuLanguage::fr, "source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DovuReleaseLogRecord record;
        record.summary = "source";
        record.summaryI18n = c.summaries;
        EXPECT_EQ(record.localizedSummary(c.language), c.expected);
    }
    DovuReleaseLogRecord record;
    record.detailsI18n = {{"de", {}}, {"en", {"en detail"}}};
    EXPECT_EQ(record.localizedDetails(DovuLanguage::de), std::vector<std::string>{"en detail"});
    record.detailsI18n = {{"de", {}}};
    EXPECT_TRUE(record.localizedDetails(DovuLanguage::de).empty());
}

TEST(DovuReleaseLogReader, badLinesAreSkippedAndTheRestIsNewestFirst) {
    EXPECT_EQ(summaries(DovuReleaseLogReader::load(fixtures / "one-broken-line.jsonl")),
              (std::vector<std::string>{"third", "other app", "second", "first"}));
    EXPECT_EQ(summaries(DovuReleaseLogReader::load(fixtures / "one-broken-line.jsonl", "Notes")),
              (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_TRUE(DovuReleaseLogReader::load(fixtures / "one-broken-line.jsonl", "").empty());
    EXPECT_TRUE(DovuReleaseLogReader::load(fixtures / "missing.jsonl").empty());
}

TEST(DovuReleaseLogReader, linesSharingStampAppAndVersionKeepTheirOwnIds) {
    const auto records = DovuReleaseLogReader::load(fixtures / "shared-stamp.jsonl");
    ASSERT_EQ(records.size(), 3u);
    std::set<std::string> ids;
    for (const auto& record : records) {
        ids.insert(record.id());
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(records[0].id(), "2025-03-01T10:00:00Z-DovuNotch-1.1.0-113#3");
    EXPECT_EQ(records[0], records[1]);
}

TEST(DovuReleaseLogReader, theBundledResourceOrNothing) {
    testing_support::TemporaryDirectory root;
    const platform::ProgramBundle bundle(root / "DovuNotch.app/Contents/MacOS/DovuNotch");
    EXPECT_TRUE(DovuReleaseLogReader::loadBundled("DovuNotch", bundle).empty());
    fs::create_directories(root / "DovuNotch.app/Contents/Resources");
    EXPECT_TRUE(DovuReleaseLogReader::loadBundled("DovuNotch", bundle).empty());
    fs::copy_file(fixtures / "shared-stamp.jsonl", root / "DovuNotch.app/Contents/Resources/release-log.jsonl");
    EXPECT_EQ(DovuReleaseLogReader::loadBundled("dovunotch", bundle).size(), 3u);
}

TEST(DovuReleaseLogReader, theShippedLogReadsAndSpeaksBothLanguages) {
    const auto records = DovuReleaseLogReader::load(
        fs::path(DOVU_TEST_FIXTURES) / "../../Resources/Bundle/release-log.jsonl", "DovuNotch");
    ASSERT_FALSE(records.empty());
    EXPECT_FALSE(records.front().localizedSummary(DovuLanguage::en).empty());
    EXPECT_NE(records.front().localizedSummary(DovuLanguage::tr), records.front().localizedSummary(DovuLanguage::en));
}
