#include "ViruVor/System/DovuSuiteCommandEnvelope.hpp"

#include <gtest/gtest.h>

using dovu::DovuSuiteApp;
using dovu::DovuSuiteCommandEnvelope;
using dovu::DovuSuiteCommandKind;

namespace {

const char* const volumeRecord = R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","timestamp":"2025-03-01T08:30:00Z",)"
                                 R"("sourceApp":"DovuNotch","targetApp":"DovuMusic","kind":"musicSetVolume",)"
                                 R"("payload":"0.750"})";

DovuSuiteCommandEnvelope volumeEnvelope() {
    using namespace std::chrono;
    return {
        .id = *platform::Uuid::fromString("0F8FAD5B-D9CB-469F-A165-70867728950E"),
        .timestamp = sys_days(year(2025) / 3 / 1) + hours(8) + minutes(30),
        .sourceApp = DovuSuiteApp::dovuNotch,
        .targetApp = DovuSuiteApp::dovuMusic,
        .kind = DovuSuiteCommandKind::musicSetVolume,
        .targetPID = std::nullopt,
        .targetName = std::nullopt,
        .payload = "0.750",
    };
}

} // namespace

TEST(DovuSuiteCommandEnvelope, encodesOnlyThePresentKeys) {
    auto envelope = volumeEnvelope();
    EXPECT_EQ(envelope.encode(), volumeRecord);

    envelope.payload.reset();
    const auto five = nlohmann::json::parse(envelope.encode());
    EXPECT_EQ(five.size(), 5u);

    envelope.targetPID = 812;
    envelope.targetName = "worker";
    const auto decoded = DovuSuiteCommandEnvelope::decode(envelope.encode());
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(*decoded, envelope);
}

TEST(DovuSuiteCommandEnvelope, decodingIsStrict) {
    struct Row {
        const char* name;
        std::string record;
        bool decodes;
    };
    const std::string head = R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","timestamp":"2025-03-01T08:30:00Z",)";
    const std::string apps = R"("sourceApp":"DovuNotch","targetApp":"DovuMusic",)";
    const Row rows[] = {
        {"good", volumeRecord, true},
        {"lowerCaseIdAndExtraKey", head + apps + R"("kind":"musicNextTrack","extra":[1,2]})", true},
        {"nullOptionalsAreAbsent", head + apps + R"("kind":"musicNextTrack","payload":null,"targetPID":null})", true},
        {"offsetTimestamp",
         R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","timestamp":"2025-03-01T09:30:00+01:00",)" + apps +
             R"("kind":"musicNextTrack"})",
         true},
        {"missingKind", head + apps + "\"payload\":\"x\"}", false},
        {"missingId", R"({"timestamp":"2025-03-01T08:30:00Z",)" + apps + R"("kind":"musicNextTrack"})", false},
        {"unknownKindOfANewerBuild", head + apps + R"("kind":"musicShuffle"})", false},
        {"unknownAppOfAnOlderBuild",
         head + R"("sourceApp":"DovuDesign","targetApp":"DovuMusic","kind":"musicNextTrack"})", false},
        {"fractionalSeconds",
         R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","timestamp":"2025-03-01T08:30:00.5Z",)" + apps +
             R"("kind":"musicNextTrack"})",
         false},
        {"numericTimestamp",
         R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","timestamp":762510600,)" + apps +
             R"("kind":"musicNextTrack"})",
         false},
        {"idNotAUuid",
         R"({"id":"not-a-uuid","timestamp":"2025-03-01T08:30:00Z",)" + apps + R"("kind":"musicNextTrack"})", false},
        {"pidAsText", head + apps + R"("kind":"ramFreezePID","targetPID":"812"})", false},
        {"pidTooLarge", head + apps + R"("kind":"ramFreezePID","targetPID":4294967296})", false},
        {"payloadNotText", head + apps + R"("kind":"musicSetVolume","payload":0.75})", false},
        {"notAnObject", "[1]", false},
        {"truncated", std::string(volumeRecord).substr(0, 40), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto decoded = DovuSuiteCommandEnvelope::decode(row.record);
        EXPECT_EQ(decoded.hasValue(), row.decodes);
        if (!decoded) {
            EXPECT_EQ(decoded.error().code, "invalidEnvelope");
        }
    }
    const auto offset = DovuSuiteCommandEnvelope::decode(rows[3].record);
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->timestamp, volumeEnvelope().timestamp);
}
