#include "Platform/Core/Compression/LzfseDecoder.hpp"
#include "Platform/Core/Compression/LzfseTestEncoder.hpp"

#include <gtest/gtest.h>
#include <random>

using platform::LzfseDecoder;
using namespace lzfse_test;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string result;
    for (const int value : values) {
        result += static_cast<char>(value);
    }
    return result;
}

const std::string lzvnEnd = bytes({0x06, 0, 0, 0, 0, 0, 0, 0});

// What an LZ match appends: `length` bytes copied one at a time from `distance` back.
void appendMatch(std::string& text, std::size_t distance, std::size_t length) {
    for (std::size_t index = 0; index < length; ++index) {
        text += text[text.size() - distance];
    }
}

std::string sampleText() {
    std::string text;
    for (int line = 0; line < 60; ++line) {
        text += "\"Drop onto DovuShelf\": \"Auf DovuShelf ablegen\", line " + std::to_string(line) + "\n";
    }
    return text;
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string text(size, '\0');
    for (auto& c : text) {
        c = static_cast<char>(generator() & 0xff);
    }
    return text;
}

// An LZVN payload that uses every instruction form, and the text it stands for.
std::pair<std::string, std::string> everyLzvnInstruction() {
    std::string expected = "0123456789ABCDEF";
    std::string payload = bytes({0xe0, 0x00}) + "0123456789ABCDEF"; // large literal, 16 + 0
    payload += bytes({0x48, 0x11}) + "x";                           // small distance: L 1, M 4, D 17
    expected += "x";
    appendMatch(expected, 17, 4);
    payload += bytes({0x0e});        // no-op
    payload += bytes({0x86}) + "yz"; // previous distance: L 2, M 3
    expected += "yz";
    appendMatch(expected, 17, 3);
    payload += bytes({0x17, 0x1a, 0x00}); // large distance: M 5, D 26
    appendMatch(expected, 26, 5);
    payload += bytes({0xa1, 0x7d, 0x00}); // medium distance: M 8, D 31
    appendMatch(expected, 31, 8);
    payload += bytes({0xf4}); // small match: M 4, previous D
    appendMatch(expected, 31, 4);
    payload += bytes({0xf0, 0x04}); // large match: M 20
    appendMatch(expected, 31, 20);
    payload += bytes({0x10, 0x01}); // distance 1 repeats: M 5
    appendMatch(expected, 1, 5);
    payload += bytes({0xe3}) + "end"; // small literal
    expected += "end";
    payload += lzvnEnd;
    return {payload, expected};
}

std::string mixedStream() {
    const auto [payload, lzvnText] = everyLzvnInstruction();
    return uncompressedBlock("raw ") + lzvnBlock(static_cast<std::uint32_t>(lzvnText.size()), payload) +
           fseBlock(sampleText()) + fseBlock("tail", FseHeader::v1) + endOfStream();
}

std::string mixedText() {
    return "raw " + everyLzvnInstruction().second + sampleText() + "tail";
}

} // namespace

TEST(LzfseDecoder, uncompressedBlocksAndEmptyStreams) {
    EXPECT_EQ(LzfseDecoder::decompress(endOfStream()).value(), "");
    EXPECT_EQ(LzfseDecoder::decompress(uncompressedBlock("") + endOfStream()).value(), "");
    EXPECT_EQ(LzfseDecoder::decompress(uncompressedBlock("{\"a\":") + uncompressedBlock("1}") + endOfStream()).value(),
              "{\"a\":1}");
}

TEST(LzfseDecoder, lzvnBlockWithEveryInstruction) {
    const auto [payload, expected] = everyLzvnInstruction();
    const auto stream = lzvnBlock(static_cast<std::uint32_t>(expected.size()), payload) + endOfStream();
    EXPECT_EQ(LzfseDecoder::decompress(stream).value(), expected);
}

TEST(LzfseDecoder, lzvnMatchMayReachIntoAnEarlierBlock) {
    const auto stream =
        uncompressedBlock("abcd") + lzvnBlock(6, bytes({0x18, 0x04}) + lzvnEnd) + endOfStream(); // M 6, D 4
    EXPECT_EQ(LzfseDecoder::decompress(stream).value(), "abcdabcdab");
}

TEST(LzfseDecoder, fseBlocksRoundTrip) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases{
        {"oneByte", "x"},
        {"shortText", "Hello, hello, hello world"},
        {"packText", sampleText()},
        {"longLiteralRuns", randomBytes(1500, 7)},
        {"longMatches", std::string(6000, 'a') + "b" + std::string(3000, 'a')},
        {"farDistances", randomBytes(3000, 9) + randomBytes(3000, 9)},
        {"utf8", "Türkçe metin, Türkçe metin; 简体中文 简体中文 — العربية العربية"},
    };
    for (const auto& row : cases) {
        for (const auto header : {FseHeader::v2, FseHeader::v1}) {
            SCOPED_TRACE(std::string(row.name) + (header == FseHeader::v1 ? " v1" : " v2"));
            const auto decoded = LzfseDecoder::decompress(fseBlock(row.text, header) + endOfStream());
            ASSERT_TRUE(decoded) << decoded.error().message;
            EXPECT_EQ(*decoded, row.text);
        }
    }
}

TEST(LzfseDecoder, blocksOfEveryKindFollowOneAnother) {
    const auto decoded = LzfseDecoder::decompress(mixedStream());
    ASSERT_TRUE(decoded) << decoded.error().message;
    EXPECT_EQ(*decoded, mixedText());
}

TEST(LzfseDecoder, everyTruncationIsRejected) {
    const auto stream = mixedStream();
    for (std::size_t length = 0; length < stream.size(); ++length) {
        const auto decoded = LzfseDecoder::decompress(std::string_view(stream).substr(0, length));
        ASSERT_FALSE(decoded) << "prefix of " << length << " bytes";
        EXPECT_EQ(decoded.error().code, "corruptStream");
    }
}

TEST(LzfseDecoder, corruptStreamsAreRejected) {
    struct Case {
        const char* name;
        std::string stream;
    };
    const std::vector<Case> cases{
        {"unknownMagic", "bvx?" + endOfStream()},
        {"notLzfseAtAll", "{\"strings\": {}}"},
        {"trailingBlockWithoutEnd", uncompressedBlock("abc")},
        {"rawLongerThanInput", "bvx-" + bytes({0xff, 0, 0, 0}) + "abc" + endOfStream()},
        {"lzvnDistanceBeforeStart", lzvnBlock(7, bytes({0x50, 0x05}) + "a" + lzvnEnd) + endOfStream()},
        {"lzvnZeroDistance", lzvnBlock(4, bytes({0xe1}) + "a" + bytes({0xf3}) + lzvnEnd) + endOfStream()},
        {"lzvnUndefinedOpcode", lzvnBlock(1, bytes({0x70}) + lzvnEnd) + endOfStream()},
        {"lzvnShorterThanSaid", lzvnBlock(9, bytes({0xe3}) + "abc" + lzvnEnd) + endOfStream()},
        {"lzvnLongerThanSaid", lzvnBlock(2, bytes({0xe3}) + "abc" + lzvnEnd) + endOfStream()},
        {"lzvnBytesAfterEnd", lzvnBlock(3, bytes({0xe3}) + "abc" + lzvnEnd + "zz") + endOfStream()},
        {"lzvnWithoutEnd", lzvnBlock(3, bytes({0xe3}) + "abc") + endOfStream()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto decoded = LzfseDecoder::decompress(row.stream);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().code, "corruptStream");
    }
}

TEST(LzfseDecoder, flippedBitsNeverReachOutsideTheBuffers) {
    // Run under the sanitizer preset: any byte may be damaged; the decoder either rejects the
    // stream or returns some text, and never reads or writes out of bounds.
    const auto stream = mixedStream();
    for (std::size_t at = 0; at < stream.size(); ++at) {
        for (const int mask : {0x01, 0x80, 0xff}) {
            std::string damaged = stream;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            const auto decoded = LzfseDecoder::decompress(damaged);
            if (decoded) {
                EXPECT_LE(decoded->size(), LzfseDecoder::defaultOutputLimit);
            }
        }
    }
}

TEST(LzfseDecoder, outputLimitStopsABlockBeforeItIsAllocated) {
    const auto bomb = lzvnBlock(0xffffffffu, bytes({0xe1}) + "a" + lzvnEnd) + endOfStream();
    const auto decoded = LzfseDecoder::decompress(bomb, 1024);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().code, "corruptStream");
    EXPECT_FALSE(LzfseDecoder::decompress(uncompressedBlock("12345") + endOfStream(), 4));
    EXPECT_TRUE(LzfseDecoder::decompress(uncompressedBlock("1234") + endOfStream(), 4));
}
