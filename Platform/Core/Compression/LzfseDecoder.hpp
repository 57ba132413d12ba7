#pragma once

#include "Platform/Core/Result.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Decompresses an LZFSE stream (uncompressed, LZVN and FSE blocks up to the end-of-stream
// marker). Any corrupt, truncated or oversized stream is the error "corruptStream"; nothing is
// read or written outside the buffers.
struct LzfseDecoder {
    static constexpr std::size_t defaultOutputLimit = 64 * 1024 * 1024;

    static Result<std::string> decompress(std::string_view stream, std::size_t outputLimit = defaultOutputLimit);
};

} // namespace platform
