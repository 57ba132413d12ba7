#include "ViruVor/Utilities/DovuChecksum.hpp"

#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <fstream>

using dovu::DovuChecksum;

namespace {

std::filesystem::path writeFile(const testing_support::TemporaryDirectory& folder, const std::string& contents) {
    const auto file = folder / "data.bin";
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

std::string sha256Of(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    std::string text;
    char pair[3];
    for (unsigned char byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

std::string littleEndianSize(std::int64_t size) {
    std::string bytes;
    for (int index = 0; index < 8; ++index) {
        bytes += static_cast<char>(static_cast<std::uint64_t>(size) >> (8 * index));
    }
    return bytes;
}

} // namespace

TEST(DovuChecksum, sha256OfKnownContents) {
    testing_support::TemporaryDirectory folder;
    EXPECT_EQ(DovuChecksum::sha256(writeFile(folder, "")).value(),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const auto abc = writeFile(folder, "abc");
    EXPECT_EQ(DovuChecksum::sha256(abc).value(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const auto longer = writeFile(folder, std::string(100'000, 'q') + "tail");
    EXPECT_EQ(DovuChecksum::sha256(longer, 1).value(), DovuChecksum::sha256(longer, 65'536).value());
    EXPECT_FALSE(DovuChecksum::sha256(longer, 0));
}

TEST(DovuChecksum, partialFingerprintHashesSizeHeadAndTail) {
    testing_support::TemporaryDirectory folder;
    const auto file = writeFile(folder, "0123456789");
    EXPECT_EQ(DovuChecksum::partialFingerprint(file, 4).value(), sha256Of(littleEndianSize(10) + "0123" + "6789"));
    EXPECT_EQ(DovuChecksum::partialFingerprint(file, 6).value(), sha256Of(littleEndianSize(10) + "012345" + "456789"));
    for (std::int64_t sample : {10, 64}) {
        SCOPED_TRACE(sample);
        EXPECT_EQ(DovuChecksum::partialFingerprint(file, sample).value(),
                  sha256Of(littleEndianSize(10) + "0123456789"));
    }
}

TEST(DovuChecksum, aMissingFileIsNotFound) {
    testing_support::TemporaryDirectory folder;
    const auto missing = folder / "missing";
    for (const auto& result : {DovuChecksum::sha256(missing), DovuChecksum::partialFingerprint(missing)}) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, "notFound");
    }
}
