#include "Platform/Core/Compression/LzfseTestEncoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <vector>

namespace lzfse_test {
namespace {

void append32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}
void append16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}
void append64(std::string& out, std::uint64_t value) {
    append32(out, static_cast<std::uint32_t>(value));
    append32(out, static_cast<std::uint32_t>(value >> 32));
}

// A stream symbol's alphabet: extra bits per symbol and the base values they give.
struct Alphabet {
    std::vector<std::uint32_t> extraBits;
    std::vector<std::uint32_t> bases;
    std::uint32_t states;

    Alphabet(std::vector<std::uint32_t> bits, std::uint32_t stateCount)
        : extraBits(std::move(bits)), bases(extraBits.size()), states(stateCount) {
        std::uint32_t base = 0;
        for (std::size_t symbol = 0; symbol < extraBits.size(); ++symbol) {
            bases[symbol] = base;
            base += 1u << extraBits[symbol];
        }
    }
    std::uint32_t symbolOf(std::uint32_t value) const {
        for (std::size_t symbol = extraBits.size(); symbol-- > 0;) {
            if (bases[symbol] <= value) {
                if (value - bases[symbol] >= (1u << extraBits[symbol])) {
                    throw std::invalid_argument("value too large for its alphabet");
                }
                return static_cast<std::uint32_t>(symbol);
            }
        }
        throw std::invalid_argument("no symbol");
    }
};

const Alphabet& lAlphabet() {
    static const Alphabet alphabet({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 5, 8}, 64);
    return alphabet;
}
const Alphabet& mAlphabet() {
    static const Alphabet alphabet({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 8, 11}, 64);
    return alphabet;
}
const Alphabet& dAlphabet() {
    static const Alphabet alphabet = [] {
        std::vector<std::uint32_t> bits;
        for (std::uint32_t symbol = 0; symbol < 64; ++symbol) {
            bits.push_back(symbol / 4);
        }
        return Alphabet(bits, 256);
    }();
    return alphabet;
}
constexpr std::uint32_t maxL = 315, maxM = 2359, maxD = 262139;

// Counts scaled to `states`, every used symbol at least 1, summing to exactly `states`.
std::vector<std::uint16_t> normalize(const std::vector<std::uint32_t>& counts, std::uint32_t states) {
    std::vector<std::uint16_t> frequencies(counts.size(), 0);
    std::uint64_t total = 0;
    for (auto count : counts) {
        total += count;
    }
    if (total == 0) {
        return frequencies;
    }
    std::int64_t sum = 0;
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol) {
        if (counts[symbol] > 0) {
            frequencies[symbol] =
                static_cast<std::uint16_t>(std::max<std::uint64_t>(1, counts[symbol] * states / total));
            sum += frequencies[symbol];
        }
    }
    while (sum != states) {
        const auto largest = std::max_element(frequencies.begin(), frequencies.end()) - frequencies.begin();
        if (sum < states) {
            frequencies[largest] = static_cast<std::uint16_t>(frequencies[largest] + (states - sum));
            sum = states;
        } else {
            const auto excess = std::min<std::int64_t>(sum - states, frequencies[largest] - 1);
            frequencies[largest] = static_cast<std::uint16_t>(frequencies[largest] - excess);
            sum -= excess;
        }
    }
    return frequencies;
}

struct EncoderEntry {
    int k = 0;
    int s0 = 0;
    int delta0 = 0;
    int delta1 = 0;
};

std::vector<EncoderEntry> encoderTable(const std::vector<std::uint16_t>& frequencies, std::uint32_t states) {
    std::vector<EncoderEntry> table(frequencies.size());
    int offset = 0;
    const int statesLeadingZeros = std::countl_zero(states);
    for (std::size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        const int frequency = frequencies[symbol];
        if (frequency == 0) {
            continue;
        }
        const int k = std::countl_zero(static_cast<std::uint32_t>(frequency)) - statesLeadingZeros;
        table[symbol].k = k;
        table[symbol].s0 = (frequency << k) - static_cast<int>(states);
        table[symbol].delta0 = offset - frequency + static_cast<int>(states >> k);
        table[symbol].delta1 = k > 0 ? offset - frequency + static_cast<int>(states >> (k - 1)) : 0;
        offset += frequency;
    }
    return table;
}

// Bits written forwards; the decoder reads them back from the end.
class BitWriter {
public:
    void push(int count, std::uint64_t bits) {
        m_accumulator |= bits << m_bits;
        m_bits += count;
        while (m_bits >= 8) {
            m_bytes += static_cast<char>(m_accumulator & 0xff);
            m_accumulator >>= 8;
            m_bits -= 8;
        }
    }
    // The bytes, and how many high bits of the last one are padding (0 to -7).
    std::pair<std::string, int> finish() {
        int finalBits = 0;
        if (m_bits > 0) {
            m_bytes += static_cast<char>(m_accumulator & 0xff);
            finalBits = m_bits - 8;
        }
        return {m_bytes, finalBits};
    }

private:
    std::string m_bytes;
    std::uint64_t m_accumulator = 0;
    int m_bits = 0;
};

// Moves `state` past `symbol`, returning the state bits the decoder will read.
std::pair<int, std::uint32_t> encodeState(int& state, const EncoderEntry& entry) {
    const bool high = state >= entry.s0;
    const int bits = high ? entry.k : entry.k - 1;
    const std::uint32_t low = static_cast<std::uint32_t>(state) & ((1u << bits) - 1);
    state = (high ? entry.delta0 : entry.delta1) + (state >> bits);
    return {bits, low};
}

struct Triple {
    std::uint32_t l, m, d; // d 0 repeats the previous distance
};

struct Parsed {
    std::vector<Triple> triples;
    std::string literals;
};

// Greedy matches of at least 4 bytes within a 4 KiB window; literal runs longer than the
// format's largest L are split into literal-only triples.
Parsed parse(std::string_view raw) {
    Parsed parsed;
    std::size_t literalStart = 0;
    std::uint32_t previousDistance = 0;
    const auto emitLiterals = [&](std::size_t end, std::uint32_t matchLength, std::uint32_t distance) {
        std::size_t length = end - literalStart;
        while (length > maxL) {
            parsed.triples.push_back({maxL, 0, previousDistance == 0 ? 1u : 0u});
            if (previousDistance == 0) {
                previousDistance = 1;
            }
            parsed.literals.append(raw.substr(literalStart, maxL));
            literalStart += maxL;
            length -= maxL;
        }
        const std::uint32_t d = distance == previousDistance ? 0 : distance;
        parsed.triples.push_back({static_cast<std::uint32_t>(length), matchLength, d});
        previousDistance = distance;
        parsed.literals.append(raw.substr(literalStart, length));
    };
    std::size_t at = 0;
    while (at < raw.size()) {
        std::size_t bestLength = 0, bestDistance = 0;
        for (std::size_t distance = 1; distance <= std::min<std::size_t>(at, 4096); ++distance) {
            std::size_t length = 0;
            while (at + length < raw.size() && length < maxM && raw[at + length] == raw[at + length - distance]) {
                ++length;
            }
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
            }
        }
        if (bestLength >= 4) {
            emitLiterals(at, static_cast<std::uint32_t>(bestLength), static_cast<std::uint32_t>(bestDistance));
            at += bestLength;
            literalStart = at;
        } else {
            ++at;
        }
    }
    if (literalStart < raw.size() || parsed.triples.empty()) {
        emitLiterals(raw.size(), 0, previousDistance == 0 ? 1 : previousDistance);
    }
    return parsed;
}

std::pair<std::uint32_t, int> frequencyCode(std::uint32_t value) {
    static constexpr std::array<int, 32> lengths{2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2, 14,
                                                 2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2, 14};
    static constexpr std::array<int, 32> values{0, 2, 1, 4, 0, 3, 1, -1, 0, 2, 1, 5, 0, 3, 1, -1,
                                                0, 2, 1, 6, 0, 3, 1, -1, 0, 2, 1, 7, 0, 3, 1, -1};
    if (value < 8) {
        for (std::uint32_t code = 0; code < 32; ++code) {
            if (lengths[code] <= 5 && values[code] == static_cast<int>(value)) {
                return {code & ((1u << lengths[code]) - 1), lengths[code]};
            }
        }
    }
    if (value < 24) {
        return {7 | (value - 8) << 4, 8};
    }
    return {15 | (value - 24) << 4, 14};
}

} // namespace

std::string uncompressedBlock(std::string_view raw) {
    std::string block = "bvx-";
    append32(block, static_cast<std::uint32_t>(raw.size()));
    block.append(raw);
    return block;
}

std::string lzvnBlock(std::uint32_t rawBytes, std::string_view payload) {
    std::string block = "bvxn";
    append32(block, rawBytes);
    append32(block, static_cast<std::uint32_t>(payload.size()));
    block.append(payload);
    return block;
}

std::string endOfStream() {
    return "bvx$";
}

std::string fseBlock(std::string_view raw, FseHeader header) {
    Parsed parsed = parse(raw);
    while (parsed.literals.size() % 4 != 0) {
        parsed.literals += '\0';
    }

    std::vector<std::uint32_t> lCounts(20), mCounts(20), dCounts(64), literalCounts(256);
    for (const auto& triple : parsed.triples) {
        ++lCounts[lAlphabet().symbolOf(triple.l)];
        ++mCounts[mAlphabet().symbolOf(triple.m)];
        ++dCounts[dAlphabet().symbolOf(std::min(triple.d, maxD))];
    }
    for (const unsigned char literal : parsed.literals) {
        ++literalCounts[literal];
    }
    const auto lFrequencies = normalize(lCounts, 64), mFrequencies = normalize(mCounts, 64);
    const auto dFrequencies = normalize(dCounts, 256), literalFrequencies = normalize(literalCounts, 1024);

    // Literals: four interleaved states, encoded last to first.
    const auto literalTable = encoderTable(literalFrequencies, 1024);
    BitWriter literalWriter;
    std::array<int, 4> literalStates{0, 0, 0, 0};
    for (std::size_t index = parsed.literals.size(); index-- > 0;) {
        const auto symbol = static_cast<unsigned char>(parsed.literals[index]);
        const auto [bits, value] = encodeState(literalStates[index % 4], literalTable[symbol]);
        literalWriter.push(bits, value);
    }
    const auto [literalPayload, literalBits] = literalWriter.finish();

    // L, M, D: last triple first, D before M before L, so the decoder meets L first.
    const auto lTable = encoderTable(lFrequencies, 64), mTable = encoderTable(mFrequencies, 64);
    const auto dTable = encoderTable(dFrequencies, 256);
    BitWriter lmdWriter;
    int lState = 0, mState = 0, dState = 0;
    const auto pushValue = [&](std::uint32_t value, const Alphabet& alphabet, const std::vector<EncoderEntry>& table,
                               int& state) {
        const auto symbol = alphabet.symbolOf(value);
        const auto [bits, stateBits] = encodeState(state, table[symbol]);
        const auto extraBits = alphabet.extraBits[symbol];
        lmdWriter.push(bits + static_cast<int>(extraBits),
                       static_cast<std::uint64_t>(stateBits) << extraBits | (value - alphabet.bases[symbol]));
    };
    for (auto triple = parsed.triples.rbegin(); triple != parsed.triples.rend(); ++triple) {
        pushValue(triple->d, dAlphabet(), dTable, dState);
        pushValue(triple->m, mAlphabet(), mTable, mState);
        pushValue(triple->l, lAlphabet(), lTable, lState);
    }
    const auto [lmdPayload, lmdBits] = lmdWriter.finish();

    const auto literals = static_cast<std::uint32_t>(parsed.literals.size());
    const auto matches = static_cast<std::uint32_t>(parsed.triples.size());
    const auto literalBytes = static_cast<std::uint32_t>(literalPayload.size());
    const auto lmdBytes = static_cast<std::uint32_t>(lmdPayload.size());
    std::vector<std::uint16_t> frequencies;
    for (const auto* table : {&lFrequencies, &mFrequencies, &dFrequencies, &literalFrequencies}) {
        frequencies.insert(frequencies.end(), table->begin(), table->end());
    }

    std::string block;
    if (header == FseHeader::v1) {
        block = "bvx1";
        append32(block, static_cast<std::uint32_t>(raw.size()));
        append32(block, literalBytes + lmdBytes);
        append32(block, literals);
        append32(block, matches);
        append32(block, literalBytes);
        append32(block, lmdBytes);
        append32(block, static_cast<std::uint32_t>(literalBits));
        for (const int state : literalStates) {
            append16(block, static_cast<std::uint32_t>(state));
        }
        append32(block, static_cast<std::uint32_t>(lmdBits));
        append16(block, static_cast<std::uint32_t>(lState));
        append16(block, static_cast<std::uint32_t>(mState));
        append16(block, static_cast<std::uint32_t>(dState));
        for (const auto frequency : frequencies) {
            append16(block, frequency);
        }
        append16(block, 0); // padding to the header's size of 772 bytes
    } else {
        BitWriter tableWriter;
        for (const auto frequency : frequencies) {
            const auto [code, length] = frequencyCode(frequency);
            tableWriter.push(length, code);
        }
        const std::string table = tableWriter.finish().first;
        block = "bvx2";
        append32(block, static_cast<std::uint32_t>(raw.size()));
        append64(block, std::uint64_t{literals} | std::uint64_t{literalBytes} << 20 | std::uint64_t{matches} << 40 |
                            std::uint64_t(literalBits + 7) << 60);
        append64(block, std::uint64_t(literalStates[0]) | std::uint64_t(literalStates[1]) << 10 |
                            std::uint64_t(literalStates[2]) << 20 | std::uint64_t(literalStates[3]) << 30 |
                            std::uint64_t{lmdBytes} << 40 | std::uint64_t(lmdBits + 7) << 60);
        append64(block, std::uint64_t(32 + table.size()) | std::uint64_t(lState) << 32 | std::uint64_t(mState) << 42 |
                            std::uint64_t(dState) << 52);
        block += table;
    }
    block += literalPayload;
    block += lmdPayload;
    return block;
}

} // namespace lzfse_test
