#include "DovuNotchCore/Services/NotchShelfFileCodec.hpp"

#include "Platform/Core/Files/FileUrl.hpp"
#include "Platform/Core/Identity/Uuid.hpp"
#include "Platform/Core/Text/JsonText.hpp"
#include "Platform/Core/Text/Utf8.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <variant>

namespace notch {
namespace {

// One value of a flat record: a string, an integer, a Boolean or null. Strings are views into
// the file's text, or into the record's own storage when they held escapes.
struct Null {};
using Scalar = std::variant<Null, std::string_view, std::int64_t, bool>;

constexpr std::array<std::string_view, 6> fieldNames{"addedAt", "byteSize", "fileName", "id", "isDirectory", "url"};
enum Field : std::size_t { addedAt, byteSize, fileName, id, isDirectory, url };

std::optional<std::size_t> fieldIndex(std::string_view key) {
    for (std::size_t index = 0; index < fieldNames.size(); ++index) {
        if (key.size() == fieldNames[index].size() && key == fieldNames[index]) {
            return index;
        }
    }
    return std::nullopt;
}

// How encode() opens each field of a record, the keys in order, one a line, and closes it.
constexpr std::array<std::string_view, fieldNames.size()> writtenOpenings{
    "{\n    \"addedAt\": ", ",\n    \"byteSize\": ",    ",\n    \"fileName\": ",
    ",\n    \"id\": ",      ",\n    \"isDirectory\": ", ",\n    \"url\": "};
constexpr std::string_view writtenClosing = "\n  }";

struct FlatRecord {
    std::array<std::optional<Scalar>, fieldNames.size()> fields;
    std::array<std::string, fieldNames.size()> unescaped;
};

// Reads the usual shelf file: an array of objects whose values are plain strings, integers,
// Booleans or null, handing each record on as it is read. Whatever else it meets (a nested
// value, a fraction, a \u escape, bytes that are not UTF-8, a syntax error) makes it give up,
// and the JSON library reads the text instead, so both readers agree on every file. A record
// in the very form encode() writes is handed on with its text.
class FlatArrayReader {
public:
    explicit FlatArrayReader(std::string_view text) : m_text(text) {}

    template <typename OnRecord>
    bool read(OnRecord&& onRecord) {
        skipSpace();
        if (!take('[')) {
            return false;
        }
        skipSpace();
        if (!take(']')) {
            FlatRecord record;
            while (true) {
                const std::size_t start = m_position;
                std::string_view written;
                if (readWrittenRecord(record)) {
                    written = m_text.substr(start, m_position - start);
                } else {
                    m_position = start;
                    if (!readRecord(record)) {
                        return false;
                    }
                }
                onRecord(record, written);
                skipSpace();
                if (take(']')) {
                    break;
                }
                if (!take(',')) {
                    return false;
                }
                skipSpace();
            }
        }
        skipSpace();
        return m_position == m_text.size();
    }

private:
    bool take(char expected) {
        if (m_position < m_text.size() && m_text[m_position] == expected) {
            ++m_position;
            return true;
        }
        return false;
    }

    bool take(std::string_view expected) {
        if (m_text.substr(m_position, expected.size()) != expected) {
            return false;
        }
        m_position += expected.size();
        return true;
    }

    void skipSpace() {
        while (m_position < m_text.size()) {
            const char character = m_text[m_position];
            if (character != ' ' && character != '\n' && character != '\r' && character != '\t') {
                return;
            }
            ++m_position;
        }
    }

    // The six keys in encode()'s order and layout, no string with an escape and no size with a
    // sign; leaves the cursor anywhere in the record when it is not in that form.
    bool readWrittenRecord(FlatRecord& record) {
        for (std::size_t index = 0; index < fieldNames.size(); ++index) {
            if (!take(writtenOpenings[index])) {
                return false;
            }
            std::optional<Scalar> value;
            if (index == byteSize) {
                value = m_text.substr(m_position, 1) == "-" ? std::nullopt : readInteger();
            } else if (index == isDirectory) {
                value = m_text.substr(m_position, 1) == "t" ? readWord("true", Scalar(true))
                                                            : readWord("false", Scalar(false));
            } else if (const auto text = readString(m_valueScratch); text && text->data() != m_valueScratch.data()) {
                value = Scalar(*text);
            }
            if (!value) {
                return false;
            }
            record.fields[index] = *value;
        }
        return take(writtenClosing);
    }

    bool readRecord(FlatRecord& record) {
        record.fields.fill(std::nullopt);
        if (!take('{')) {
            return false;
        }
        skipSpace();
        if (take('}')) {
            return true;
        }
        while (true) {
            const auto key = readString(m_keyScratch);
            skipSpace();
            if (!key || !take(':')) {
                return false;
            }
            skipSpace();
            auto value = readScalar();
            if (!value) {
                return false;
            }
            if (const auto index = fieldIndex(*key)) {
                if (const auto* text = std::get_if<std::string_view>(&*value);
                    text && text->data() == m_valueScratch.data()) {
                    record.unescaped[*index] = m_valueScratch;
                    *value = std::string_view(record.unescaped[*index]);
                }
                // A repeated key keeps its last value, as the library's reader does.
                record.fields[*index] = *value;
            }
            skipSpace();
            if (take('}')) {
                return true;
            }
            if (!take(',')) {
                return false;
            }
            skipSpace();
        }
    }

    std::optional<Scalar> readScalar() {
        if (m_position >= m_text.size()) {
            return std::nullopt;
        }
        switch (m_text[m_position]) {
        case '"':
            if (const auto text = readString(m_valueScratch)) {
                return Scalar(*text);
            }
            return std::nullopt;
        case 't':
            return readWord("true", Scalar(true));
        case 'f':
            return readWord("false", Scalar(false));
        case 'n':
            return readWord("null", Scalar(Null{}));
        default:
            return readInteger();
        }
    }

    std::optional<Scalar> readWord(std::string_view word, Scalar value) {
        if (m_text.substr(m_position, word.size()) != word) {
            return std::nullopt;
        }
        m_position += word.size();
        return value;
    }

    // -?(0|[1-9][0-9]*) that fits 64 bits; a fraction or an exponent is the library's.
    std::optional<Scalar> readInteger() {
        const std::size_t start = m_position;
        take('-');
        const std::size_t digits = m_position;
        while (m_position < m_text.size() && m_text[m_position] >= '0' && m_text[m_position] <= '9') {
            ++m_position;
        }
        if (m_position == digits || (m_text[digits] == '0' && m_position - digits > 1)) {
            return std::nullopt;
        }
        if (m_position < m_text.size() &&
            (m_text[m_position] == '.' || m_text[m_position] == 'e' || m_text[m_position] == 'E')) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        const auto parsed = std::from_chars(m_text.data() + start, m_text.data() + m_position, value);
        if (parsed.ec != std::errc() || parsed.ptr != m_text.data() + m_position) {
            return std::nullopt;
        }
        return Scalar(value);
    }

    // The string at the cursor: a view into the text, or into `scratch` when it held escapes.
    std::optional<std::string_view> readString(std::string& scratch) {
        if (!take('"')) {
            return std::nullopt;
        }
        const std::size_t start = m_position;
        bool escaped = false;
        std::uint64_t seen = 0; // every byte OR-ed: a high bit says whether UTF-8 needs checking
        while (true) {
            const std::size_t run = m_position;
            skipPlain(seen);
            if (m_position < m_text.size() && static_cast<unsigned char>(m_text[m_position]) < 0x20) {
                return std::nullopt;
            }
            if (escaped) {
                scratch.append(m_text.substr(run, m_position - run));
            }
            if (m_position >= m_text.size()) {
                return std::nullopt;
            }
            if (m_text[m_position] == '"') {
                ++m_position;
                break;
            }
            if (!escaped) {
                escaped = true;
                scratch.assign(m_text.substr(start, m_position - start));
            }
            if (++m_position >= m_text.size()) {
                return std::nullopt;
            }
            static constexpr std::string_view escapes = "\"\\/bfnrt";
            static constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
            const auto escape = escapes.find(m_text[m_position++]);
            if (escape == std::string_view::npos) {
                return std::nullopt;
            }
            scratch.push_back(meanings[escape]);
        }
        const std::string_view text =
            escaped ? std::string_view(scratch) : m_text.substr(start, m_position - 1 - start);
        if ((seen & highBits) != 0 && !platform::Utf8::isValid(text)) {
            return std::nullopt;
        }
        return text;
    }

    static constexpr std::uint64_t lowBits = 0x0101010101010101;
    static constexpr std::uint64_t highBits = 0x8080808080808080;

    // Moves the cursor past the bytes of a string that need no attention (all but the special
    // ones), OR-ing them into `seen`: eight at a time while none of the eight is special.
    void skipPlain(std::uint64_t& seen) {
        const auto hasByteBelow = [](std::uint64_t word, unsigned char bound) {
            return ((word - lowBits * bound) & ~word & highBits) != 0;
        };
        const auto hasByte = [&](std::uint64_t word, unsigned char byte) {
            return hasByteBelow(word ^ (lowBits * byte), 1);
        };
        while (m_text.size() - m_position >= sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, m_text.data() + m_position, sizeof word);
            if (hasByteBelow(word, 0x20) || hasByte(word, '"') || hasByte(word, '\\')) {
                break;
            }
            seen |= word;
            m_position += sizeof word;
        }
        while (m_position < m_text.size() && !special[static_cast<unsigned char>(m_text[m_position])]) {
            seen |= static_cast<unsigned char>(m_text[m_position]);
            ++m_position;
        }
    }

    // The bytes that end a run of a string: its quote, an escape and the control characters.
    static constexpr std::array<bool, 256> special = [] {
        std::array<bool, 256> table{};
        for (int byte = 0; byte < 0x20; ++byte) {
            table[static_cast<std::size_t>(byte)] = true;
        }
        table['"'] = true;
        table['\\'] = true;
        return table;
    }();

    std::string_view m_text;
    std::size_t m_position = 0;
    std::string m_keyScratch;
    std::string m_valueScratch;
};

template <typename T>
const T* fieldOf(const FlatRecord& record, Field field) {
    const auto& value = record.fields[field];
    return value ? std::get_if<T>(&*value) : nullptr;
}

// The record's item; `standardUrl` says whether its URL is standard.
platform::Result<NotchShelfItem> decodeFlat(const FlatRecord& record, bool& standardUrl) {
    const auto* idText = fieldOf<std::string_view>(record, id);
    const auto* urlText = fieldOf<std::string_view>(record, url);
    const auto* name = fieldOf<std::string_view>(record, fileName);
    const auto* size = fieldOf<std::int64_t>(record, byteSize);
    const auto* date = fieldOf<std::string_view>(record, addedAt);
    const auto* folder = fieldOf<bool>(record, isDirectory);
    if (idText == nullptr || urlText == nullptr || name == nullptr || size == nullptr || date == nullptr ||
        folder == nullptr) {
        return platform::makeError("decode", "a shelf item needs all six keys, each of its type");
    }
    standardUrl = platform::FileUrl::isStandard(*urlText);
    return NotchShelfItem::fromFields(*idText, std::string(*urlText), std::string(*name), *size, *date, *folder,
                                      standardUrl);
}

// Whether encode() writes a decoded record of its own layout back the same: it writes the id in
// upper case and the date as "YYYY-MM-DDTHH:MM:SSZ" (no fraction, offset or leap second).
bool writesBackTheSame(const FlatRecord& record) {
    const auto idText = *fieldOf<std::string_view>(record, id);
    const auto date = *fieldOf<std::string_view>(record, addedAt);
    return std::none_of(idText.begin(), idText.end(), [](char digit) { return digit >= 'a' && digit <= 'f'; }) &&
           date.size() == 20 && date[10] == 'T' && date[17] <= '5' && date[19] == 'Z';
}

// The JSON library's escaping: quote, backslash and control characters; everything else as is,
// in runs.
void appendString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    const auto plain = [](char character) {
        return character != '"' && character != '\\' && static_cast<unsigned char>(character) >= 0x20;
    };
    out.push_back('"');
    for (std::size_t index = 0; index < text.size();) {
        std::size_t end = index;
        while (end < text.size() && plain(text[end])) {
            ++end;
        }
        out.append(text.substr(index, end - index));
        if (end == text.size()) {
            break;
        }
        const char character = text[end];
        switch (character) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out.push_back(hex[static_cast<unsigned char>(character) >> 4]);
            out.push_back(hex[static_cast<unsigned char>(character) & 0x0F]);
        }
        index = end + 1;
    }
    out.push_back('"');
}

// Text that is not UTF-8 (a name as Linux allows it) goes with U+FFFD, as the library's
// replacing writer does.
void appendText(std::string& out, const std::string& text) {
    if (platform::Utf8::isValid(text)) {
        appendString(out, text);
    } else {
        appendString(out, platform::Utf8::decodeLossy(text));
    }
}

void appendRecord(std::string& out, const NotchShelfItem& item) {
    out += writtenOpenings[addedAt];
    appendString(out, platform::IsoDate::format(item.addedAt));
    out += writtenOpenings[byteSize];
    out += std::to_string(item.byteSize);
    out += writtenOpenings[fileName];
    appendText(out, item.fileName);
    out += writtenOpenings[id];
    appendString(out, item.id.string());
    out += writtenOpenings[isDirectory];
    out += item.isDirectory ? "true" : "false";
    out += writtenOpenings[url];
    appendText(out, item.url);
    out += writtenClosing;
}

constexpr std::string_view separator = ",\n  ";

// The separator between two records kept in a row, as the source holds it between them.
std::optional<std::string_view> keptSeparator(std::string_view before, std::string_view after,
                                              std::string_view source) {
    if (before.empty() || after.empty()) {
        return std::nullopt;
    }
    const auto gap =
        source.substr(static_cast<std::size_t>(before.data() - source.data()) + before.size(), separator.size());
    if (gap != separator || gap.data() + gap.size() != after.data()) {
        return std::nullopt;
    }
    return gap;
}

} // namespace

std::optional<NotchShelfDecoding> NotchShelfFileCodec::decode(std::string_view text) {
    NotchShelfDecoding decoding;
    const auto keep = [&decoding](platform::Result<NotchShelfItem> item, std::string_view written) {
        if (!item) {
            ++decoding.skippedRecords;
            decoding.lastProblem = item.error().message;
            return;
        }
        item->byteSize = std::max<std::int64_t>(item->byteSize, 0);
        decoding.items.push_back(std::move(item.value()));
        decoding.writtenRecords.push_back(written);
    };
    // No record of the usual file is shorter than this; a reserve of that many saves the copies.
    constexpr std::size_t shortestUsualRecord = 160;
    decoding.items.reserve(text.size() / shortestUsualRecord);
    decoding.writtenRecords.reserve(text.size() / shortestUsualRecord);
    const bool flat = FlatArrayReader(text).read([&](const FlatRecord& record, std::string_view written) {
        bool standardUrl = false;
        auto item = decodeFlat(record, standardUrl);
        const bool same = item && standardUrl && writesBackTheSame(record);
        keep(std::move(item), same ? written : std::string_view());
    });
    if (flat) {
        return decoding;
    }
    decoding = {};
    const auto json = platform::JsonText::parse(text);
    if (json.is_discarded() || !json.is_array()) {
        return std::nullopt;
    }
    decoding.items.reserve(json.size());
    for (const auto& record : json) {
        keep(NotchShelfItem::decode(record), {});
    }
    return decoding;
}

void NotchShelfFileText::append(std::string_view text) {
    if (m_runs.empty() || m_runs.back().fromSource) {
        m_runs.push_back({false, m_own.size(), 0});
    }
    m_own += text;
    m_runs.back().length += text.size();
    m_size += text.size();
}

void NotchShelfFileText::appendFromSource(std::string_view text) {
    const auto offset = static_cast<std::size_t>(text.data() - m_source.data());
    if (m_runs.empty() || !m_runs.back().fromSource || m_runs.back().offset + m_runs.back().length != offset) {
        m_runs.push_back({true, offset, 0});
    }
    m_runs.back().length += text.size();
    m_size += text.size();
}

std::vector<std::string_view> NotchShelfFileText::pieces() const {
    std::vector<std::string_view> pieces;
    pieces.reserve(m_runs.size());
    for (const auto& run : m_runs) {
        pieces.push_back((run.fromSource ? m_source : std::string_view(m_own)).substr(run.offset, run.length));
    }
    return pieces;
}

std::string NotchShelfFileText::joined() const {
    std::string text;
    text.reserve(m_size);
    for (const auto piece : pieces()) {
        text += piece;
    }
    return text;
}

std::string NotchShelfFileCodec::encode(const std::vector<NotchShelfItem>& items) {
    return encode(items, {}, {}).joined();
}

NotchShelfFileText NotchShelfFileCodec::encode(const std::vector<NotchShelfItem>& items,
                                               const std::vector<std::string_view>& writtenRecords,
                                               std::string_view source) {
    NotchShelfFileText text(source);
    if (items.empty()) {
        text.append("[]\n");
        return text;
    }
    const auto writtenAt = [&](std::size_t index) {
        return index < writtenRecords.size() ? writtenRecords[index] : std::string_view();
    };
    text.append("[\n  ");
    std::string record;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto written = writtenAt(index);
        if (index > 0) {
            if (const auto kept = keptSeparator(writtenAt(index - 1), written, source)) {
                text.appendFromSource(*kept);
            } else {
                text.append(separator);
            }
        }
        if (!written.empty()) {
            text.appendFromSource(written);
        } else {
            record.clear();
            appendRecord(record, items[index]);
            text.append(record);
        }
    }
    text.append("\n]\n");
    return text;
}

} // namespace notch
