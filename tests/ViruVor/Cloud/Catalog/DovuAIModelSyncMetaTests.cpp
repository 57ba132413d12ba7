#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogSnapshot.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelSyncMeta.hpp"
#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"

#include "CatalogTestSupport.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace dovu;
using nlohmann::json;

namespace {

std::string faultOf(const std::string& text) {
    try {
        DovuAIModelSyncMeta::parse(text);
    } catch (const DovuJsonDecodingError& error) {
        return error.what();
    }
    return "decoded";
}

DovuAIModelSpec catalogueModel() {
    return DovuAIModelCatalogDocument::parse(catalog_testing::fixtureText("two-models.json")).models[0];
}

} // namespace

TEST(DovuAIModelSyncMeta, readsRequiredKeysAndTreatsMissingOrNullOptionalsAsAbsent) {
    const auto minimal = DovuAIModelSyncMeta::parse(R"({"sourceUrl": "https://x.example/m.json", "origin": "remote"})");
    EXPECT_EQ(minimal,
              (DovuAIModelSyncMeta{.sourceUrl = "https://x.example/m.json", .origin = DovuAICatalogOrigin::remote}));

    const auto full = DovuAIModelSyncMeta::parse(R"({"etag": null, "lastSyncedAt": "2026-01-31T09:15:00Z",
        "lastCheckedAt": "2026-02-01T09:15:00Z", "sourceUrl": "u", "catalogVersion": "7",
        "origin": "localCache", "unknown": [1, 2]})");
    EXPECT_FALSE(full.etag);
    EXPECT_EQ(full.lastSyncedAt, "2026-01-31T09:15:00Z");
    EXPECT_EQ(full.lastCheckedAt, "2026-02-01T09:15:00Z");
    EXPECT_EQ(full.catalogVersion, "7");
    EXPECT_EQ(full.origin, DovuAICatalogOrigin::localCache);
}

TEST(DovuAIModelSyncMeta, oneBadKeyFailsTheWholeRecordNamingIt) {
    struct Case {
        const char* name;
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"etagAsNumber", R"({"etag": 5, "sourceUrl": "u", "origin": "remote"})", "etag: not a text"},
        {"originInOtherCase", R"({"sourceUrl": "u", "origin": "LocalCache"})", "origin: not one of"},
        {"originUnknown", R"({"sourceUrl": "u", "origin": "cloud"})", "origin: not one of"},
        {"originMissing", R"({"sourceUrl": "u"})", "origin: missing"},
        {"originNull", R"({"sourceUrl": "u", "origin": null})", "origin: null"},
        {"sourceUrlMissing", R"({"origin": "remote"})", "sourceUrl: missing"},
        {"sourceUrlNull", R"({"sourceUrl": null, "origin": "remote"})", "sourceUrl: null"},
        {"catalogVersionAsNumber", R"({"sourceUrl": "u", "origin": "remote", "catalogVersion": 3})",
         "catalogVersion: not a text"},
        {"notAnObject", R"(["sourceUrl"])", "the document: not an object"},
        {"notJSON", R"({"sourceUrl": )", "the document: not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(faultOf(c.text).starts_with(c.fault)) << faultOf(c.text);
    }
}

TEST(DovuAIModelSyncMeta, writesFieldsInOrderWithoutNullsAndReadsBackEqual) {
    const DovuAIModelSyncMeta noTag{.lastCheckedAt = "2026-02-01T09:15:00Z",
                                    .sourceUrl = "https://x.example/m.json",
                                    .catalogVersion = "7",
                                    .origin = DovuAICatalogOrigin::bundled};
    const auto written = noTag.toJSON();
    EXPECT_EQ(written.dump(), R"({"lastCheckedAt":"2026-02-01T09:15:00Z","sourceUrl":"https://x.example/m.json",)"
                              R"("catalogVersion":"7","origin":"bundled"})");
    EXPECT_EQ(DovuAIModelSyncMeta::parse(written.dump()), noTag);

    auto tagged = noTag;
    tagged.etag = "\"abc\"";
    tagged.lastSyncedAt = "2026-02-01T09:00:00Z";
    EXPECT_EQ(tagged.toJSON().begin().key(), "etag");
    EXPECT_EQ(DovuAIModelSyncMeta::parse(tagged.toJSON().dump()), tagged);
}

TEST(DovuAIModelSyncMeta, originsReadOnlyTheirExactRawTextsAndHash) {
    for (const auto origin :
         {DovuAICatalogOrigin::remote, DovuAICatalogOrigin::localCache, DovuAICatalogOrigin::bundled}) {
        EXPECT_EQ(catalogOriginFromRawValue(rawValue(origin)), origin);
    }
    EXPECT_FALSE(catalogOriginFromRawValue("Remote"));
    EXPECT_FALSE(catalogOriginFromRawValue(" remote"));
    const std::unordered_set<DovuAICatalogOrigin> origins{DovuAICatalogOrigin::remote, DovuAICatalogOrigin::remote};
    EXPECT_EQ(origins.size(), 1u);
}

TEST(DovuAIModelSyncMeta, equalityComparesEveryFieldAndAbsenceExactly) {
    const DovuAIModelSyncMeta base{.sourceUrl = "u", .origin = DovuAICatalogOrigin::remote};
    auto emptyTag = base;
    emptyTag.etag = "";
    EXPECT_NE(base, emptyTag);
    auto otherOrigin = base;
    otherOrigin.origin = DovuAICatalogOrigin::bundled;
    EXPECT_NE(base, otherOrigin);
    // "é" written precomposed and as "e" with a combining accent is the same text.
    auto composed = base;
    composed.catalogVersion = "caf\xC3\xA9";
    auto decomposed = base;
    decomposed.catalogVersion = "cafe\xCC\x81";
    EXPECT_EQ(composed, decomposed);
}

TEST(DovuAIDiscoveredLocalModel, recordsAndSnapshotsCompareFieldByFieldInOrder) {
    const DovuAIDiscoveredLocalModel sized{
        .id = "ollama/a", .providerId = "ollama", .apiModelId = "a", .displayName = "a (Ollama)", .sizeBytes = 0};
    auto unsized = sized;
    unsized.sizeBytes.reset();
    EXPECT_NE(sized, unsized);

    auto matched = sized;
    matched.catalogMatch = catalogueModel();
    EXPECT_NE(sized, matched);
    EXPECT_EQ(matched, matched);

    const DovuAIModelCatalogSnapshot forward{.document = {}, .meta = {}, .discoveredLocalModels = {sized, matched}};
    const DovuAIModelCatalogSnapshot backward{.document = {}, .meta = {}, .discoveredLocalModels = {matched, sized}};
    EXPECT_NE(forward, backward);
    EXPECT_EQ(forward, forward);
}
