#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace dovu {

// The user-perceived characters (grapheme clusters) of a UTF-8 text, as byte offsets. Text of
// plain ASCII without carriage returns needs no break iterator: each byte is one character.
class GraphemeBoundaries {
public:
    explicit GraphemeBoundaries(std::string_view text);

    // Number of characters.
    std::size_t count() const { return m_ascii ? m_size : m_offsets.size() - 1; }
    // Byte offset where character `index` starts; count() gives the text's size.
    std::size_t offset(std::size_t index) const { return m_ascii ? index : m_offsets[index]; }
    // Whether a character starts (or the text ends) at this byte offset.
    bool isBoundary(std::size_t byteOffset) const;

    // Character count of a text.
    static std::size_t countOf(std::string_view text) { return GraphemeBoundaries(text).count(); }

private:
    std::size_t m_size;
    bool m_ascii;
    std::vector<std::size_t> m_offsets; // Every boundary from 0 to m_size; empty when m_ascii.
};

} // namespace dovu
