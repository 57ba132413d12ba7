#include "DovuNotchCore/Services/NotchShelfFileCodec.hpp"

#include "Platform/Core/Files/FileUrl.hpp"
#include "Platform/Core/Identity/Uuid.hpp"
#include "Platform/Core/Text/JsonText.hpp"
#include "Platform/Core/Text/Utf8.hpp"
#include "Platform/Core/Time/SystemTimeRange.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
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

// The value of each upper-case hexadecimal digit; 16 for every other byte.
constexpr std::array<std::uint8_t, 256> upperHexDigits = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(16);
    for (int digit = 0; digit < 10; ++digit) {
        values[static_cast<std::size_t>('0' + digit)] = static_cast<std::uint8_t>(digit);
    }
    for (int digit = 0; digit < 6; ++digit) {
        values[static_cast<std::size_t>('A' + digit)] = static_cast<std::uint8_t>(10 + digit);
    }
    return values;
}();

// An id as encode() writes it: upper-case hexadecimal in groups of 8, 4, 4, 4 and 12.
std::optional<platform::Uuid> writtenId(std::string_view text) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        return std::nullopt;
    }
    platform::Uuid::Bytes bytes{};
    unsigned digits = 0; // every digit's value OR-ed: 16 or more when one is no digit
    // Where each byte's two digits start, the sixteen bytes unrolled: one id a record.
    [&]<std::size_t... byte>(std::index_sequence<byte...>) {
        static constexpr std::array<std::size_t, 16> digitPairs{0,  2,  4,  6,  9,  11, 14, 16,
                                                                19, 21, 24, 26, 28, 30, 32, 34};
        const auto put = [&](std::size_t index, std::size_t at) {
            const unsigned high = upperHexDigits[static_cast<unsigned char>(text[at])];
            const unsigned low = upperHexDigits[static_cast<unsigned char>(text[at + 1])];
            digits |= high | low;
            bytes[index] = static_cast<std::uint8_t>(high << 4 | low);
        };
        (put(byte, digitPairs[byte]), ...);
    }
    (std::make_index_sequence<16>());
    if (digits >= 16) {
        return std::nullopt;
    }
    return platform::Uuid(bytes);
}

// A date as encode() writes it: "YYYY-MM-DDTHH:MM:SSZ", without a leap second; the time it
// stands for as IsoDate::parse() reads it.
std::optional<platform::SystemTime> writtenDate(std::string_view text) {
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    unsigned notDigits = 0;
    const auto pair = [&text, &notDigits](std::size_t at) {
        const unsigned tens = static_cast<unsigned char>(text[at]) - unsigned{'0'};
        const unsigned ones = static_cast<unsigned char>(text[at + 1]) - unsigned{'0'};
        notDigits |= static_cast<unsigned>(tens > 9) | static_cast<unsigned>(ones > 9);
        return tens * 10 + ones;
    };
    using namespace std::chrono;
    const year_month_day date{year(static_cast<int>(pair(0) * 100 + pair(2))), month(pair(5)), day(pair(8))};
    const unsigned hour = pair(11);
    const unsigned minute = pair(14);
    const unsigned second = pair(17);
    if (notDigits != 0 || !date.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const auto time = sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
    return platform::SystemTimeRange::fromSeconds(time.time_since_epoch().count());
}

// A record in the layout encode() writes whose item encode() writes back the same: an
// upper-case id, a date in whole seconds, a standard URL. Its strings are views into the file.
struct WrittenRecord {
    platform::SystemTime addedAt;
    std::int64_t byteSize = 0;
    std::string_view fileName;
    platform::Uuid id{platform::Uuid::Bytes{}};
    bool isDirectory = false;
    std::string_view url;
};

// Where a run of an array's records lies in its text: from the opening brace of the first to
// just past the closing brace of the last.
struct RecordRun {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Reads the usual shelf file: an array of objects whose values are plain strings, integers,
// Booleans or null, handing each record on as it is read. Whatever else it meets (a nested
// value, a fraction, a \u escape, bytes that are not UTF-8, a syntax error) makes it give up,
// and the JSON library reads the text instead, so both readers agree on every file. A record
// in the very form encode() writes is read by a quicker path of its own, which hands on the
// record's text and values; any other record, that path gives up on and the general one reads.
class FlatArrayReader {
public:
    explicit FlatArrayReader(std::string_view text) : m_text(text) {}

    // Each record goes to `onWritten` when it is in encode()'s layout, with its text, and to
    // `onRecord` otherwise.
    template <typename OnWritten, typename OnRecord>
    bool read(OnWritten&& onWritten, OnRecord&& onRecord) {
        skipSpace();
        if (!take('[')) {
            return false;
        }
        skipSpace();
        if (!take(']')) {
            FlatRecord record;
            WrittenRecord written;
            while (true) {
                if (!readOneRecord(record, written, onWritten, onRecord)) {
                    return false;
                }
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

    // The records of a run of the array, from the opening of its first to the close of its last.
    template <typename OnWritten, typename OnRecord>
    bool readRun(RecordRun run, OnWritten&& onWritten, OnRecord&& onRecord) {
        m_position = run.begin;
        FlatRecord record;
        WrittenRecord written;
        while (true) {
            if (!readOneRecord(record, written, onWritten, onRecord)) {
                return false;
            }
            if (m_position >= run.end) {
                return m_position == run.end;
            }
            skipSpace();
            if (!take(',')) {
                return false;
            }
            skipSpace();
        }
    }

private:
    template <typename OnWritten, typename OnRecord>
    bool readOneRecord(FlatRecord& record, WrittenRecord& written, OnWritten& onWritten, OnRecord& onRecord) {
        const std::size_t start = m_position;
        if (readWrittenRecord(written)) {
            onWritten(written, m_text.substr(start, m_position - start));
            return true;
        }
        m_position = start;
        if (!readRecord(record)) {
            return false;
        }
        onRecord(record);
        return true;
    }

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

    // encode()'s opening of the field, eight bytes at a time: six of these a record.
    template <Field field>
    bool takeOpening() {
        constexpr std::string_view expected = writtenOpenings[field];
        if (m_text.size() - m_position < expected.size()) {
            return false;
        }
        const char* at = m_text.data() + m_position;
        std::size_t index = 0;
        for (; expected.size() - index >= sizeof(std::uint64_t); index += sizeof(std::uint64_t)) {
            std::uint64_t got = 0;
            std::uint64_t wanted = 0;
            std::memcpy(&got, at + index, sizeof got);
            std::memcpy(&wanted, expected.data() + index, sizeof wanted);
            if (got != wanted) {
                return false;
            }
        }
        for (; index < expected.size(); ++index) {
            if (at[index] != expected[index]) {
                return false;
            }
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

    // The six keys in encode()'s order and layout, each value as encode() writes it: no string
    // with an escape, no size with a sign, no name with U+FFFD (which may stand for bytes that
    // are not UTF-8, taken from the URL). Leaves the cursor anywhere in the record when it is not
    // in that form.
    bool readWrittenRecord(WrittenRecord& record) {
        return takeOpening<addedAt>() && readQuoted(20, writtenDate, record.addedAt) && takeOpening<byteSize>() &&
               readDigits(record.byteSize) && takeOpening<fileName>() && readPlainString(record.fileName) &&
               record.fileName.find("\uFFFD") == std::string_view::npos && takeOpening<id>() &&
               readQuoted(36, writtenId, record.id) && takeOpening<isDirectory>() && readBoolean(record.isDirectory) &&
               takeOpening<url>() && readStandardUrl(record.url) && take(writtenClosing);
    }

    // A string of `length` bytes that `parse` takes: no quote, escape or control byte in it can
    // pass the parse.
    template <typename Value, typename Parse>
    bool readQuoted(std::size_t length, Parse parse, Value& value) {
        if (m_text.size() - m_position < length + 2 || m_text[m_position] != '"' ||
            m_text[m_position + length + 1] != '"') {
            return false;
        }
        const auto parsed = parse(m_text.substr(m_position + 1, length));
        if (!parsed) {
            return false;
        }
        value = *parsed;
        m_position += length + 2;
        return true;
    }

    // A standard URL has neither quotes, escapes, control bytes nor bytes outside ASCII, so the
    // string runs to the next quote.
    bool readStandardUrl(std::string_view& text) {
        if (!take('"')) {
            return false;
        }
        const auto end = m_text.find('"', m_position);
        if (end == std::string_view::npos) {
            return false;
        }
        text = m_text.substr(m_position, end - m_position);
        m_position = end + 1;
        return platform::FileUrl::isStandard(text);
    }

    // A string without escapes, as a view into the text.
    bool readPlainString(std::string_view& text) {
        if (!take('"')) {
            return false;
        }
        const std::size_t start = m_position;
        std::uint64_t seen = 0;
        skipPlain(seen);
        if (m_position >= m_text.size() || m_text[m_position] != '"') {
            return false;
        }
        text = m_text.substr(start, m_position - start);
        ++m_position;
        return (seen & highBits) == 0 || platform::Utf8::isValid(text);
    }

    // Digits without a sign or a leading zero that fit 64 bits.
    bool readDigits(std::int64_t& value) {
        const char* first = m_text.data() + m_position;
        const auto parsed = std::from_chars(first, m_text.data() + m_text.size(), value);
        if (parsed.ec != std::errc() || *first == '-' || (*first == '0' && parsed.ptr - first > 1)) {
            return false;
        }
        m_position = static_cast<std::size_t>(parsed.ptr - m_text.data());
        return true;
    }

    bool readBoolean(bool& value) {
        value = m_position < m_text.size() && m_text[m_position] == 't';
        return take(value ? std::string_view("true") : std::string_view("false"));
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

platform::Result<NotchShelfItem> decodeFlat(const FlatRecord& record) {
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
    return NotchShelfItem::fromFields(*idText, std::string(*urlText), std::string(*name), *size, *date, *folder);
}

void keep(NotchShelfDecoding& decoding, platform::Result<NotchShelfItem> item, std::string_view written) {
    if (!item) {
        ++decoding.skippedRecords;
        decoding.lastProblem = item.error().message;
        return;
    }
    item->byteSize = std::max<std::int64_t>(item->byteSize, 0);
    decoding.items.push_back(std::move(item.value()));
    decoding.writtenRecords.push_back(written);
}

void keepWritten(NotchShelfDecoding& decoding, const WrittenRecord& record, std::string_view text) {
    auto& item = decoding.items.emplace_back();
    item.id = record.id;
    item.url = std::string(record.url);
    item.fileName = std::string(record.fileName);
    item.byteSize = record.byteSize;
    item.addedAt = record.addedAt;
    item.isDirectory = record.isDirectory;
    decoding.writtenRecords.push_back(text);
}

// Takes each record the reader hands on into `decoding`.
struct RecordKeeper {
    NotchShelfDecoding& decoding;

    void operator()(const WrittenRecord& record, std::string_view text) const { keepWritten(decoding, record, text); }
    void operator()(const FlatRecord& record) const { keep(decoding, decodeFlat(record), {}); }
};

// No record of the usual file is shorter than this; a reserve of that many saves the copies.
constexpr std::size_t shortestUsualRecord = 160;

// A large file is read in runs side by side, each long enough to pay for its thread.
constexpr std::size_t shortestParallelRun = 512 * 1024;
constexpr std::size_t mostParallelRuns = 4;

// How encode() separates two records: the close of one, the comma and the opening of the next.
constexpr std::string_view writtenBoundary = "\n  },\n  {";

// The array's records in at most `count` runs of about the same length, cut where encode()'s
// layout separates two records; none when the text is no array of objects. Strings hold no raw
// line break, so in a text that reads as an array the boundary stands between two records only.
std::vector<RecordRun> recordRuns(std::string_view text, std::size_t count) {
    constexpr std::string_view space = " \n\r\t";
    const auto opening = text.find_first_not_of(space);
    const auto closing = text.find_last_not_of(space);
    if (opening == std::string_view::npos || opening == closing || text[opening] != '[' || text[closing] != ']') {
        return {};
    }
    const auto begin = text.find_first_not_of(space, opening + 1);
    const auto end = text.find_last_not_of(space, closing - 1) + 1;
    if (begin >= end || text[begin] != '{' || text[end - 1] != '}') {
        return {};
    }
    std::vector<RecordRun> runs;
    std::size_t runBegin = begin;
    for (std::size_t index = 1; index < count; ++index) {
        const auto boundary = text.find(writtenBoundary, std::max(runBegin, begin + (end - begin) * index / count));
        if (boundary == std::string_view::npos || boundary + writtenBoundary.size() >= end) {
            break;
        }
        runs.push_back({runBegin, boundary + writtenClosing.size()});
        runBegin = boundary + writtenBoundary.size() - 1;
    }
    runs.push_back({runBegin, end});
    return runs;
}

// The run's records; none when the run is not the usual file's. Room is made for `expected`
// bytes of records.
std::optional<NotchShelfDecoding> decodeRun(std::string_view text, RecordRun run, std::size_t expected) {
    NotchShelfDecoding decoding;
    decoding.items.reserve(expected / shortestUsualRecord);
    decoding.writtenRecords.reserve(expected / shortestUsualRecord);
    const RecordKeeper keeper{decoding};
    if (!FlatArrayReader(text).readRun(run, keeper, keeper)) {
        return std::nullopt;
    }
    return decoding;
}

// The runs read side by side, one thread each, and joined in file order; none when one of them
// is not the usual file's (the whole text is read again then, and tells why).
std::optional<NotchShelfDecoding> decodeInParallel(std::string_view text, const std::vector<RecordRun>& runs) {
    std::vector<std::optional<NotchShelfDecoding>> parts(runs.size());
    std::vector<std::exception_ptr> failures(runs.size());
    {
        std::vector<std::jthread> threads;
        threads.reserve(runs.size());
        std::size_t started = 1;
        try {
            for (; started < runs.size(); ++started) {
                threads.emplace_back([&, started] {
                    try {
                        const auto run = runs[started];
                        parts[started] = decodeRun(text, run, run.end - run.begin);
                    } catch (...) {
                        failures[started] = std::current_exception();
                    }
                });
            }
        } catch (const std::system_error&) {
            // No thread to be had: this one reads the rest.
        }
        for (std::size_t index = started; index < runs.size(); ++index) {
            parts[index] = decodeRun(text, runs[index], runs[index].end - runs[index].begin);
        }
        parts[0] = decodeRun(text, runs[0], text.size());
    }
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    if (std::any_of(parts.begin(), parts.end(), [](const auto& part) { return !part; })) {
        return std::nullopt;
    }
    auto decoding = std::move(*parts[0]);
    for (std::size_t index = 1; index < parts.size(); ++index) {
        auto& part = *parts[index];
        decoding.items.insert(decoding.items.end(), std::make_move_iterator(part.items.begin()),
                              std::make_move_iterator(part.items.end()));
        decoding.writtenRecords.insert(decoding.writtenRecords.end(), part.writtenRecords.begin(),
                                       part.writtenRecords.end());
        decoding.skippedRecords += part.skippedRecords;
        if (part.skippedRecords > 0) {
            decoding.lastProblem = std::move(part.lastProblem);
        }
    }
    return decoding;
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

} // namespace

std::optional<NotchShelfDecoding> NotchShelfFileCodec::decode(std::string_view text) {
    // The processors are counted (a read of the system's files) only for a file that is large.
    if (const auto wanted = std::min(mostParallelRuns, text.size() / shortestParallelRun); wanted > 1) {
        const auto threads = std::min<std::size_t>(wanted, std::thread::hardware_concurrency());
        if (const auto runs = recordRuns(text, threads); runs.size() > 1) {
            if (auto decoding = decodeInParallel(text, runs)) {
                return decoding;
            }
        }
    }
    NotchShelfDecoding decoding;
    decoding.items.reserve(text.size() / shortestUsualRecord);
    decoding.writtenRecords.reserve(text.size() / shortestUsualRecord);
    const RecordKeeper keeper{decoding};
    const bool flat = FlatArrayReader(text).read(keeper, keeper);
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
        keep(decoding, NotchShelfItem::decode(record), {});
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
    for (std::size_t index = 0; index < items.size();) {
        if (index > 0) {
            text.append(separator);
        }
        const auto written = writtenAt(index);
        if (written.empty()) {
            record.clear();
            appendRecord(record, items[index]);
            text.append(record);
            ++index;
            continue;
        }
        // Records kept in a row that follow each other in the source, separated as encode()
        // separates them, go out as one run of it.
        const char* end = written.data() + written.size();
        for (++index; index < items.size(); ++index) {
            const auto next = writtenAt(index);
            if (next.empty() || next.data() - end != static_cast<std::ptrdiff_t>(separator.size()) ||
                std::string_view(end, separator.size()) != separator) {
                break;
            }
            end = next.data() + next.size();
        }
        text.appendFromSource(std::string_view(written.data(), static_cast<std::size_t>(end - written.data())));
    }
    text.append("\n]\n");
    return text;
}

} // namespace notch
