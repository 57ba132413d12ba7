#include "DovuNotchCore/Models/NotchShelfItem.hpp"

#include <gtest/gtest.h>

using notch::NotchShelfItem;

namespace {

const platform::Uuid itemId = *platform::Uuid::fromString("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
const platform::SystemTime addedAt = *platform::IsoDate::parse("2026-03-01T09:30:05Z");

NotchShelfItem sample() {
    return NotchShelfItem(itemId, "file:///tmp/a%20b.txt", std::nullopt, 42, addedAt, false);
}

} // namespace

TEST(NotchShelfItem, constructorStandardizesUrlAndTakesTheGivenUrlsLastComponent) {
    const NotchShelfItem item(itemId, "file:///tmp/stage/../docs//report%20v2.pdf", std::nullopt, -1, addedAt, false);
    EXPECT_EQ(item.url, "file:///tmp/docs/report%20v2.pdf");
    EXPECT_EQ(item.fileName, "report v2.pdf");
    EXPECT_EQ(item.byteSize, 0);
    EXPECT_EQ(item.path(), std::filesystem::path("/tmp/docs/report v2.pdf"));

    EXPECT_EQ(NotchShelfItem(itemId, "file:///tmp/dir/..", std::nullopt, 0, addedAt, true).fileName, "..");
    EXPECT_EQ(NotchShelfItem(itemId, "file:///tmp/x", std::string("Shown"), 0, addedAt, false).fileName, "Shown");
}

TEST(NotchShelfItem, encodesAllSixKeys) {
    EXPECT_EQ(sample().encode(), nlohmann::json::parse(R"({
        "id": "1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "url": "file:///tmp/a%20b.txt", "fileName": "a b.txt",
        "byteSize": 42, "addedAt": "2026-03-01T09:30:05Z", "isDirectory": false})"));
}

TEST(NotchShelfItem, decodeRequiresEveryKeyWithItsType) {
    const nlohmann::json good = sample().encode();
    auto lowerCaseId = good;
    lowerCaseId["id"] = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
    EXPECT_EQ(NotchShelfItem::decode(lowerCaseId).value(), sample());

    struct Row {
        const char* name;
        const char* key;
        std::optional<nlohmann::json> value; // none erases the key
    };
    const Row rows[] = {
        {"missingIsDirectory", "isDirectory", std::nullopt},
        {"nullFileName", "fileName", nlohmann::json()},
        {"idNoUuid", "id", "not-a-uuid"},
        {"urlNoFileUrl", "url", "https://example.com/x"},
        {"byteSizeText", "byteSize", "42"},
        {"addedAtNoDate", "addedAt", "yesterday"},
        {"isDirectoryNumber", "isDirectory", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto broken = good;
        if (row.value) {
            broken[row.key] = *row.value;
        } else {
            broken.erase(row.key);
        }
        EXPECT_FALSE(NotchShelfItem::decode(broken));
    }
    EXPECT_FALSE(NotchShelfItem::decode(nlohmann::json::array()));
}
