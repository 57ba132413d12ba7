#include "DovuNotchCore/Services/NotchShelfFileCodec.hpp"
#include "Platform/Core/Files/FileUrl.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <nlohmann/json.hpp>

namespace notch {
namespace {

const platform::SystemTime stamp = *platform::IsoDate::parse("2026-03-01T09:30:00Z");

// What the JSON library makes of the text: the reading the codec must match.
std::optional<NotchShelfDecoding> libraryReading(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        return std::nullopt;
    }
    NotchShelfDecoding decoding;
    for (const auto& record : json) {
        auto item = NotchShelfItem::decode(record);
        if (!item) {
            ++decoding.skippedRecords;
            continue;
        }
        item->byteSize = std::max<std::int64_t>(item->byteSize, 0);
        decoding.items.push_back(*item);
    }
    return decoding;
}

std::string record(std::string_view fields) {
    return "{\"addedAt\": \"2026-03-01T09:30:00Z\", \"id\": \"1B4E28BA-2FA1-11D2-883F-0016D3CCA427\", " +
           std::string(fields) + "}";
}

std::string plain(std::string_view extra = {}) {
    return record("\"byteSize\": 12, \"fileName\": \"a.txt\", \"isDirectory\": false, \"url\": \"file:///tmp/a.txt\"" +
                  std::string(extra));
}

// The quick reader and the JSON library agree on every file, whether the quick reader reads
// it itself or leaves it to the library.
TEST(NotchShelfFileCodec, readsEveryFileAsTheJsonLibraryDoes) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases{
        {"emptyArray", "[]"},
        {"emptyWithSpace", " \r\n\t[ \n ] \n"},
        {"oneRecord", "[" + plain() + "]"},
        {"twoRecords", "[" + plain() + ",\n" + plain() + "]"},
        {"escapedSlashesAndQuotes",
         "[" +
             record("\"byteSize\": 1, \"fileName\": \"a \\\"b\\\"\\\\c\\/d\\n\", \"isDirectory\": true, "
                    "\"url\": \"file:\\/\\/\\/tmp\\/a%20b\"") +
             "]"},
        {"unicodeEscape",
         "[" +
             record("\"byteSize\": 1, \"fileName\": \"caf\\u00e9 \\ud83d\\ude00\", \"isDirectory\": false, "
                    "\"url\": \"file:///tmp/x\"") +
             "]"},
        {"rawUtf8Name", "[" +
                            record("\"byteSize\": 1, \"fileName\": \"café\", \"isDirectory\": false, \"url\": "
                                   "\"file:///tmp/caf%C3%A9\"") +
                            "]"},
        {"unknownScalarKey", "[" + plain(", \"tags\": \"x\"") + "]"},
        {"unknownNestedKey", "[" + plain(", \"meta\": {\"a\": [1, {\"b\": null}]}") + "]"},
        {"duplicateKeyLastWins", "[" + plain(", \"byteSize\": 99") + "]"},
        {"wholeNumberWithFraction", "[" +
                                        record("\"byteSize\": 12.0, \"fileName\": \"a\", \"isDirectory\": false, "
                                               "\"url\": \"file:///a\"") +
                                        "]"},
        {"fraction", "[" +
                         record("\"byteSize\": 12.5, \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                                "\"file:///a\"") +
                         "]"},
        {"exponent", "[" +
                         record("\"byteSize\": 1e3, \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                                "\"file:///a\"") +
                         "]"},
        {"sizeAsText", "[" +
                           record("\"byteSize\": \"12 MB\", \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                                  "\"file:///a\"") +
                           "]"},
        {"negativeSize", "[" +
                             record("\"byteSize\": -5, \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                                    "\"file:///a\"") +
                             "]"},
        {"negativeZero", "[" +
                             record("\"byteSize\": -0, \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                                    "\"file:///a\"") +
                             "]"},
        {"tooLargeForSixtyFourBits",
         "[" +
             record("\"byteSize\": 99999999999999999999, \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                    "\"file:///a\"") +
             "]"},
        {"leadingZero", "[" +
                            record("\"byteSize\": 012, \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                                   "\"file:///a\"") +
                            "]"},
        {"nullField", "[" +
                          record("\"byteSize\": null, \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                                 "\"file:///a\"") +
                          "]"},
        {"missingField", "[" + record("\"fileName\": \"a\", \"isDirectory\": false, \"url\": \"file:///a\"") + "]"},
        {"notAFileUrl", "[" +
                            record("\"byteSize\": 1, \"fileName\": \"a\", \"isDirectory\": false, \"url\": "
                                   "\"https://a\"") +
                            "]"},
        {"recordThatIsNoObject", "[" + plain() + ", 42, \"text\", [1]]"},
        {"trailingComma", "[" + plain() + ",]"},
        {"trailingGarbage", "[" + plain() + "] x"},
        {"truncated", "[" + plain().substr(0, 40)},
        {"notAnArray", plain()},
        {"notJson", "shelf"},
        {"controlCharacterInAString",
         "[" + record("\"byteSize\": 1, \"fileName\": \"a\tb\", \"isDirectory\": false, \"url\": \"file:///a\"") + "]"},
        {"bytesThatAreNotUtf8",
         "[" + record("\"byteSize\": 1, \"fileName\": \"a\xFF\", \"isDirectory\": false, \"url\": \"file:///a\"") +
             "]"},
        {"badEscape",
         "[" + record("\"byteSize\": 1, \"fileName\": \"a\\q\", \"isDirectory\": false, \"url\": \"file:///a\"") + "]"},
        {"byteOrderMark", "\xEF\xBB\xBF[" + plain() + "]"},
        {"wordCutShort", "[" +
                             record("\"byteSize\": 1, \"fileName\": \"a\", \"isDirectory\": fals, \"url\": "
                                    "\"file:///a\"") +
                             "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = libraryReading(c.text);
        const auto decoded = NotchShelfFileCodec::decode(c.text);
        ASSERT_EQ(decoded.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(decoded->items, expected->items);
            EXPECT_EQ(decoded->skippedRecords, expected->skippedRecords);
        }
    }
}

// A record in the layout the codec writes, each value given as its JSON text.
struct WrittenLayout {
    std::string addedAt = "\"2026-03-01T09:30:00Z\"";
    std::string byteSize = "12";
    std::string fileName = "\"a.txt\"";
    std::string id = "\"1B4E28BA-2FA1-11D2-883F-0016D3CCA427\"";
    std::string isDirectory = "false";
    std::string url = "\"file:///tmp/a.txt\"";

    std::string record() const {
        return "{\n    \"addedAt\": " + addedAt + ",\n    \"byteSize\": " + byteSize +
               ",\n    \"fileName\": " + fileName + ",\n    \"id\": " + id + ",\n    \"isDirectory\": " + isDirectory +
               ",\n    \"url\": " + url + "\n  }";
    }
};

// Records in the layout the codec writes take a quicker path; whatever their values, they read
// as the JSON library reads them, and only those the codec writes back the same are kept.
TEST(NotchShelfFileCodec, readsItsOwnLayoutAsTheJsonLibraryDoes) {
    struct Case {
        const char* name;
        WrittenLayout layout;
        bool kept;
    };
    const std::vector<Case> cases{
        {"asWritten", {}, true},
        {"folder", {.isDirectory = "true"}, true},
        {"rawUnicodeName", {.fileName = "\"Grüße 😀.txt\""}, true},
        {"escapedName", {.fileName = R"("a \"b\" \\ c")"}, false},
        {"unicodeEscapeInName", {.fileName = R"("caf\u00e9")"}, false},
        {"replacementCharacterInName", {.fileName = "\"odd\xEF\xBF\xBD.txt\""}, false},
        {"replacementCharacterForAByteOfTheUrl",
         {.fileName = "\"odd\xEF\xBF\xBD.txt\"", .url = "\"file:///tmp/odd%FF.txt\""},
         false},
        {"nameNotUtf8", {.fileName = "\"a\xFF\""}, false},
        {"tabInName", {.fileName = "\"a\tb\""}, false},
        {"emptyName", {.fileName = "\"\""}, true},
        {"nameIsNoString", {.fileName = "7"}, false},
        {"lowerCaseId", {.id = "\"1b4e28ba-2fa1-11d2-883f-0016d3cca427\""}, false},
        {"idWithALetterPastF", {.id = "\"1B4E28BA-2FA1-11D2-883F-0016D3CCA42G\""}, false},
        {"idWithoutHyphens", {.id = "\"1B4E28BA2FA111D2883F0016D3CCA427\""}, false},
        {"idCutShort", {.id = "\"1B4E28BA-2FA1-11D2-883F-0016D3CCA4\""}, false},
        {"idWithAQuoteInside", {.id = R"("1B4E28BA-2FA1-11D2-883F-0016D3CC\"427")"}, false},
        {"leapDay", {.addedAt = "\"2024-02-29T23:59:59Z\""}, true},
        {"noLeapDay", {.addedAt = "\"2023-02-29T00:00:00Z\""}, false},
        {"monthThirteen", {.addedAt = "\"2026-13-01T00:00:00Z\""}, false},
        {"hourTwentyFour", {.addedAt = "\"2026-03-01T24:00:00Z\""}, false},
        {"leapSecond", {.addedAt = "\"2026-03-01T09:29:60Z\""}, false},
        {"letterForADigit", {.addedAt = "\"2026-0A-01T09:30:00Z\""}, false},
        {"beforeTheClock", {.addedAt = "\"1677-09-21T00:12:43Z\""}, false},
        {"firstSecondOfTheClock", {.addedAt = "\"1677-09-21T00:12:44Z\""}, true},
        {"afterTheClock", {.addedAt = "\"2262-04-11T23:47:17Z\""}, false},
        {"dateWithFraction", {.addedAt = "\"2026-03-01T09:30:00.5Z\""}, false},
        {"dateWithOffset", {.addedAt = "\"2026-03-01T09:30:00+01:00\""}, false},
        {"zeroSize", {.byteSize = "0"}, true},
        {"largestSize", {.byteSize = "9223372036854775807"}, true},
        {"sizePastSixtyFourBits", {.byteSize = "9223372036854775808"}, false},
        {"negativeSize", {.byteSize = "-1"}, false},
        {"sizeWithLeadingZero", {.byteSize = "012"}, false},
        {"sizeWithFraction", {.byteSize = "1.5"}, false},
        {"sizeAsText", {.byteSize = "\"12\""}, false},
        {"folderAsNumber", {.isDirectory = "1"}, false},
        {"escapedUrl", {.url = "\"file:///tmp/a%20b%25.txt\""}, true},
        {"urlWithEscapedSlashes", {.url = R"("file:\/\/\/tmp\/a.txt")"}, false},
        {"urlWithAnEscapedQuote", {.url = R"("file:///tmp/a\"b")"}, false},
        {"urlNotStandard", {.url = "\"file:///tmp//a.txt\""}, false},
        {"urlWithLowerCaseEscape", {.url = "\"file:///tmp/%c3%bc\""}, false},
        {"notAFileUrl", {.url = "\"https://example.com/a\""}, false},
        {"urlCutShort", {.url = "\"file:///tmp/a.txt"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = c.layout.record();
        // Between two records as written, so that both paths meet each other's ends.
        const std::string text =
            "[\n  " + WrittenLayout{}.record() + ",\n  " + record + ",\n  " + WrittenLayout{}.record() + "\n]\n";
        const auto expected = libraryReading(text);
        const auto decoded = NotchShelfFileCodec::decode(text);
        ASSERT_EQ(decoded.has_value(), expected.has_value());
        if (!expected) {
            EXPECT_FALSE(c.kept);
            continue;
        }
        EXPECT_EQ(decoded->items, expected->items);
        EXPECT_EQ(decoded->skippedRecords, expected->skippedRecords);
        ASSERT_EQ(decoded->writtenRecords.size(), decoded->items.size());
        const auto kept = std::find(decoded->writtenRecords.begin(), decoded->writtenRecords.end(), record);
        EXPECT_EQ(kept != decoded->writtenRecords.end(), c.kept);
        if (kept != decoded->writtenRecords.end()) {
            const auto& item = decoded->items[static_cast<std::size_t>(kept - decoded->writtenRecords.begin())];
            EXPECT_EQ(NotchShelfFileCodec::encode({item}), "[\n  " + record + "\n]\n");
        }
    }
}

// A large file is read in runs side by side; whatever its runs hold, it reads as the JSON library
// reads it, in file order, and keeps the records that the codec writes back the same.
TEST(NotchShelfFileCodec, readsALargeFileAsTheJsonLibraryDoes) {
    constexpr std::size_t count = 10'000;
    const auto layoutOf = [](std::size_t index) {
        char id[13];
        std::snprintf(id, sizeof id, "%012zX", index);
        const std::string name = "file-" + std::to_string(index) + ".txt";
        return WrittenLayout{.fileName = "\"" + name + "\"",
                             .id = "\"00000000-0000-4000-8000-" + std::string(id) + "\"",
                             .url = "\"file:///tmp/shelf/" + name + "\""};
    };
    struct Case {
        const char* name;
        // The record at an index, in the layout the codec writes unless it says otherwise.
        std::function<std::string(std::size_t, WrittenLayout)> record;
        std::size_t kept;
    };
    const std::vector<Case> cases{
        {"asWritten", [](std::size_t, const WrittenLayout& layout) { return layout.record(); }, count},
        {"oddRecordsThroughout",
         [](std::size_t index, WrittenLayout layout) {
             switch (index % 1000) {
             case 17:
                 layout.addedAt = "\"2026-02-30T00:00:00Z\"";
                 break;
             case 500:
                 // Only the last record skipped has its id wrong.
                 if (index > count - 1000) {
                     layout.id = "\"00000000-0000-4000-8000-00000000000g\"";
                 } else {
                     layout.addedAt = "\"2026-03-01T25:00:00Z\"";
                 }
                 break;
             case 733:
                 layout.url = "\"file:///tmp/shelf//a.txt\"";
                 break;
             case 999:
                 return "{\"addedAt\": " + layout.addedAt + ", \"byteSize\": 1, \"fileName\": " + layout.fileName +
                        ", \"id\": " + layout.id + ", \"isDirectory\": false, \"url\": " + layout.url + "}";
             }
             return layout.record();
         },
         count - 40},
        {"nestedValueLate",
         [](std::size_t index, const WrittenLayout& layout) {
             auto record = layout.record();
             return index == count - 3 ? record.insert(record.size() - 4, ",\n    \"meta\": {\"a\": [1]}") : record;
         },
         0},
        {"lineBreakInAName",
         [](std::size_t index, WrittenLayout layout) {
             if (index == count / 2) {
                 layout.fileName = "\"a\n  },\n  {\"";
             }
             return layout.record();
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "[\n  ";
        for (std::size_t index = 0; index < count; ++index) {
            text += (index > 0 ? ",\n  " : "") + c.record(index, layoutOf(index));
        }
        text += "\n]\n";
        const auto expected = libraryReading(text);
        const auto decoded = NotchShelfFileCodec::decode(text);
        ASSERT_EQ(decoded.has_value(), expected.has_value());
        if (!expected) {
            continue;
        }
        EXPECT_EQ(decoded->items, expected->items);
        EXPECT_EQ(decoded->skippedRecords, expected->skippedRecords);
        if (decoded->skippedRecords > 0) {
            EXPECT_EQ(decoded->lastProblem, "\"id\" is not a UUID");
        }
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(decoded->writtenRecords.begin(), decoded->writtenRecords.end(),
                                                         [](std::string_view record) { return !record.empty(); })),
                  c.kept);
        EXPECT_EQ(NotchShelfFileCodec::encode(decoded->items, decoded->writtenRecords, text).joined(),
                  NotchShelfFileCodec::encode(decoded->items));
    }
}

// Written byte for byte as the JSON library writes the same records, names with quotes,
// control characters, other scripts and bytes that are not UTF-8 among them.
TEST(NotchShelfFileCodec, writesWhatTheJsonLibraryWrites) {
    const auto uuid = *platform::Uuid::fromString("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    std::vector<NotchShelfItem> items;
    for (const std::string name : {"plain.txt", "quote\"and\\back", "tab\tnew\nline\x01", "Grüße 😀", "odd\xFF.txt"}) {
        items.emplace_back(uuid, platform::FileUrl::fromPath("/tmp/" + name), std::nullopt, 42, stamp, false);
    }
    items.emplace_back(uuid, "file:///tmp/folder/", std::nullopt, 0, stamp, true);

    for (const auto& shelf : {std::vector<NotchShelfItem>{}, items}) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& item : shelf) {
            array.push_back(item.encode());
        }
        EXPECT_EQ(NotchShelfFileCodec::encode(shelf),
                  array.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    }
    const auto reread = NotchShelfFileCodec::decode(NotchShelfFileCodec::encode(items));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->items, items);
}

// A record read in the very form the codec writes is written back from the text it was read
// from; every other record is encoded again, so keeping records never changes what is written.
TEST(NotchShelfFileCodec, writesUnchangedRecordsBackFromTheirText) {
    std::vector<NotchShelfItem> items;
    for (const auto& [name, id] : {std::pair{"first.txt", "00000000-0000-4000-8000-00000000000A"},
                                   std::pair{"middle.txt", "1B4E28BA-2FA1-11D2-883F-0016D3CCA427"},
                                   std::pair{"last.txt", "00000000-0000-4000-8000-00000000000C"}}) {
        items.emplace_back(*platform::Uuid::fromString(id), platform::FileUrl::fromPath(std::string("/tmp/") + name),
                           std::nullopt, 7, stamp, false);
    }
    const std::string written = NotchShelfFileCodec::encode(items);
    const auto replaced = [](std::string text, std::size_t from, std::string_view what, std::string_view with) {
        const auto at = text.find(what, from);
        EXPECT_NE(at, std::string::npos) << what;
        return at == std::string::npos ? text : text.replace(at, what.size(), with);
    };
    // The file with one spelling in the middle record changed.
    const auto middleChanged = [&](std::string_view what, std::string_view with) {
        return replaced(written, written.rfind('{', written.find("1B4E28BA")), what, with);
    };
    nlohmann::json compact = nlohmann::json::array();
    for (const auto& item : items) {
        compact.push_back(item.encode());
    }
    struct Case {
        const char* name;
        std::string text;
        std::size_t kept;
    };
    const std::vector<Case> cases{
        {"asWritten", written, 3},
        {"otherSpaceBetweenRecords", replaced(written, 0, "},\n  {", "}, {"), 3},
        {"lowerCaseId", middleChanged("1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "1b4e28ba-2fa1-11d2-883f-0016d3cca427"),
         2},
        {"dateWithFraction", middleChanged("09:30:00Z", "09:30:00.000Z"), 2},
        {"dateWithOffset", middleChanged("2026-03-01T09:30:00Z", "2026-03-01T10:30:00+01:00"), 2},
        {"lowerCaseDateLetters", middleChanged("2026-03-01T09:30:00Z", "2026-03-01t09:30:00z"), 2},
        {"leapSecond", middleChanged("2026-03-01T09:30:00Z", "2026-03-01T09:29:60Z"), 2},
        {"escapedSlash", middleChanged("file:///tmp/middle.txt", "file:\\/\\/\\/tmp\\/middle.txt"), 2},
        {"urlNotStandard", middleChanged("file:///tmp/middle.txt", "file://localhost/tmp/middle.txt"), 2},
        {"negativeSize", middleChanged("\"byteSize\": 7", "\"byteSize\": -7"), 2},
        {"extraKey", middleChanged("\"isDirectory\": false", "\"isDirectory\": false,\n    \"tags\": 1"), 2},
        {"keysInAnotherOrder",
         middleChanged("\"byteSize\": 7,\n    \"fileName\": \"middle.txt\"",
                       "\"fileName\": \"middle.txt\",\n    \"byteSize\": 7"),
         2},
        {"otherIndent", middleChanged("\n    \"isDirectory\"", "\n   \"isDirectory\""), 2},
        {"compact", compact.dump(), 0},
        {"indentedByTheLibraryWithUnicodeEscapes", compact.dump(4, ' ', true), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = NotchShelfFileCodec::decode(c.text);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->items.size(), 3u);
        ASSERT_EQ(decoded->writtenRecords.size(), 3u);
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(decoded->writtenRecords.begin(), decoded->writtenRecords.end(),
                                                         [](std::string_view record) { return !record.empty(); })),
                  c.kept);
        const auto rewritten = NotchShelfFileCodec::encode(decoded->items, decoded->writtenRecords, c.text);
        EXPECT_EQ(rewritten.joined(), NotchShelfFileCodec::encode(decoded->items));
        EXPECT_EQ(rewritten.size(), rewritten.joined().size());
        if (c.text == written) {
            // The three records go out as one run of the text they were read from.
            EXPECT_EQ(rewritten.pieces().size(), 3u);
        }
    }
}

} // namespace
} // namespace notch
