#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Builds LZFSE streams for the decoder's tests: uncompressed and end-of-stream blocks, LZVN
// blocks around a hand-assembled payload, and FSE blocks (v1 or v2 headers) from a small greedy
// match finder. Written for clarity over ratio or speed; never used outside the tests.
namespace lzfse_test {

enum class FseHeader { v1, v2 };

std::string uncompressedBlock(std::string_view raw);
std::string lzvnBlock(std::uint32_t rawBytes, std::string_view payload);
// `raw` must be non-empty and at most 40,000 bytes.
std::string fseBlock(std::string_view raw, FseHeader header = FseHeader::v2);
std::string endOfStream();

} // namespace lzfse_test
