#pragma once

#include "DovuNotchCore/Models/NotchShelfItem.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notch {

struct NotchShelfDecoding {
    std::vector<NotchShelfItem> items;
    // Beside each item, its record as it stands in the decoded text when that is exactly what
    // encode() writes for the item and its URL is standard (FileUrl::isStandard); empty
    // otherwise. Views into the text given to decode().
    std::vector<std::string_view> writtenRecords;
    std::size_t skippedRecords = 0;
    std::string lastProblem; // why the last skipped record did not decode
};

// What encode() writes, as runs of its own text and of the text the shelf was read from.
class NotchShelfFileText {
public:
    NotchShelfFileText() = default;
    explicit NotchShelfFileText(std::string_view source) : m_source(source) {}

    void append(std::string_view text);
    // Text of the source (a view into it), joined to the run before when it follows it there.
    void appendFromSource(std::string_view text);

    std::size_t size() const { return m_size; }
    // Views into this text and the source, to be written in order.
    std::vector<std::string_view> pieces() const;
    std::string joined() const;

private:
    struct Run {
        bool fromSource = false;
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    std::string_view m_source;
    std::string m_own;
    std::vector<Run> m_runs;
    std::size_t m_size = 0;
};

// shelf.json as text. A shelf of ten thousand items is read and written on every change, so the
// usual file (an array of flat records) is read in one pass without a document tree and
// written field by field; anything else goes through the JSON library and reads the same.
struct NotchShelfFileCodec {
    // Every record that decodes, in file order; none when the text is not a JSON array.
    static std::optional<NotchShelfDecoding> decode(std::string_view text);
    // Pretty-printed with two spaces, keys sorted: byte for byte what the JSON library writes.
    static std::string encode(const std::vector<NotchShelfItem>& items);
    // The same in pieces, each item that has a record beside it (one of decode()'s
    // writtenRecords of `source`, for an item left as it was read) taken from `source` instead of
    // encoded again: a shelf that gained an item is mostly one run of the text it was read from.
    static NotchShelfFileText encode(const std::vector<NotchShelfItem>& items,
                                     const std::vector<std::string_view>& writtenRecords, std::string_view source);
};

} // namespace notch
