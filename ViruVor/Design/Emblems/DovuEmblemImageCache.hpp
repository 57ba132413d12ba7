#pragma once

#include "ViruVor/Design/Emblems/DovuEmblemImage.hpp"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dovu {

// Recently made emblem images by key, the least recently used dropped beyond the limit.
class DovuEmblemImageCache {
public:
    explicit DovuEmblemImageCache(std::size_t countLimit) : m_countLimit(countLimit) {}

    std::shared_ptr<const DovuEmblemImage> find(const std::string& key);
    void store(const std::string& key, std::shared_ptr<const DovuEmblemImage> image);
    std::size_t count() const;
    void removeAll();

private:
    using Entry = std::pair<std::string, std::shared_ptr<const DovuEmblemImage>>;

    std::size_t m_countLimit;
    // Guarded by m_mutex: views on the UI thread and any other caller may ask at once.
    mutable std::mutex m_mutex;
    std::list<Entry> m_recent;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_entries;
};

} // namespace dovu
