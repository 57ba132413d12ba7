#include "ViruVor/Localization/GraphemeBoundaries.hpp"

#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace dovu {
namespace {

bool isPlainASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; });
}

// Break iterators are costly to make and not thread-safe, so each thread keeps one.
icu::BreakIterator* characterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

} // namespace

GraphemeBoundaries::GraphemeBoundaries(std::string_view text) : m_size(text.size()), m_ascii(isPlainASCII(text)) {
    if (m_ascii) {
        return;
    }
    m_offsets.push_back(0);
    icu::BreakIterator* iterator = characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (iterator && U_SUCCESS(status)) {
        iterator->setText(utext, status);
    }
    if (iterator && U_SUCCESS(status)) {
        for (int32_t boundary = iterator->next(); boundary != icu::BreakIterator::DONE; boundary = iterator->next()) {
            m_offsets.push_back(static_cast<std::size_t>(boundary));
        }
        // Drop the iterator's hold on the text before the text goes away.
        iterator->setText(icu::UnicodeString());
    }
    utext_close(utext);
    if (m_offsets.back() != m_size) {
        // Only when ICU failed: count bytes so lookups still work.
        m_offsets.clear();
        for (std::size_t offset = 0; offset <= m_size; ++offset) {
            m_offsets.push_back(offset);
        }
    }
}

bool GraphemeBoundaries::isBoundary(std::size_t byteOffset) const {
    if (m_ascii) {
        return byteOffset <= m_size;
    }
    return std::binary_search(m_offsets.begin(), m_offsets.end(), byteOffset);
}

} // namespace dovu
