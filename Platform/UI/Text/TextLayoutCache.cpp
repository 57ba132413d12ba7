#include "Platform/UI/Text/TextLayoutCache.hpp"

#include <utility>

namespace platform::ui {

std::optional<TextLayout> TextLayoutCache::find(const std::string& key) {
    std::lock_guard lock(m_mutex);
    if (const auto found = m_newer.find(key); found != m_newer.end()) {
        return found->second;
    }
    const auto found = m_older.find(key);
    if (found == m_older.end()) {
        return std::nullopt;
    }
    auto entry = m_older.extract(found);
    makeRoom();
    return m_newer.insert(std::move(entry)).position->second;
}

void TextLayoutCache::store(std::string key, TextLayout layout) {
    std::lock_guard lock(m_mutex);
    makeRoom();
    m_newer.insert_or_assign(std::move(key), std::move(layout));
}

std::size_t TextLayoutCache::count() const {
    std::lock_guard lock(m_mutex);
    return m_newer.size() + m_older.size();
}

void TextLayoutCache::makeRoom() {
    if (m_newer.size() >= m_generationLimit) {
        m_older = std::exchange(m_newer, {});
    }
}

} // namespace platform::ui
