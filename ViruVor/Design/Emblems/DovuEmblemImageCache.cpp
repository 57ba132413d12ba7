#include "ViruVor/Design/Emblems/DovuEmblemImageCache.hpp"

namespace dovu {

std::shared_ptr<const DovuEmblemImage> DovuEmblemImageCache::find(const std::string& key) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        return nullptr;
    }
    m_recent.splice(m_recent.begin(), m_recent, found->second);
    return found->second->second;
}

void DovuEmblemImageCache::store(const std::string& key, std::shared_ptr<const DovuEmblemImage> image) {
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_entries.find(key); found != m_entries.end()) {
        found->second->second = std::move(image);
        m_recent.splice(m_recent.begin(), m_recent, found->second);
        return;
    }
    m_recent.emplace_front(key, std::move(image));
    m_entries[key] = m_recent.begin();
    while (m_recent.size() > m_countLimit) {
        m_entries.erase(m_recent.back().first);
        m_recent.pop_back();
    }
}

std::size_t DovuEmblemImageCache::count() const {
    const std::lock_guard lock(m_mutex);
    return m_recent.size();
}

void DovuEmblemImageCache::removeAll() {
    const std::lock_guard lock(m_mutex);
    m_recent.clear();
    m_entries.clear();
}

} // namespace dovu
