#pragma once

#include "Platform/Core/Result.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace dovu {

// SHA-256 of files, as 64 lower-case hexadecimal characters. Errors carry the file system's
// reason: "notFound", "permissionDenied", "io"; "invalidArgument" for a size of zero or less.
struct DovuChecksum {
    // The whole file, read `chunkSize` bytes at a time.
    static platform::Result<std::string> sha256(const std::filesystem::path& file, std::int64_t chunkSize = 1 << 20);
    // A quick fingerprint of a large file: its size (8 bytes, little-endian), its first
    // `sampleBytes` bytes and, when the file is longer, its last `sampleBytes` bytes.
    static platform::Result<std::string> partialFingerprint(const std::filesystem::path& file,
                                                            std::int64_t sampleBytes = 1 << 20);
};

} // namespace dovu
