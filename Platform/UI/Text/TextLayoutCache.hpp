#pragma once

#include "Platform/UI/Text/TextLayout.hpp"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform::ui {

// The text layouts asked for lately, by key, in two generations: a layout found in the older
// one moves into the newer, and when the newer is full the older is dropped. The texts on
// screen, asked for on every pass, stay; the widths an animation passed through, each asked for
// once, go. Holds at most twice `generationLimit` layouts. Safe to use from any thread.
class TextLayoutCache {
public:
    explicit TextLayoutCache(std::size_t generationLimit) : m_generationLimit(generationLimit) {}

    std::optional<TextLayout> find(const std::string& key);
    void store(std::string key, TextLayout layout);
    std::size_t count() const;

private:
    using Generation = std::unordered_map<std::string, TextLayout>;

    // Called with m_mutex held.
    void makeRoom();

    const std::size_t m_generationLimit;
    mutable std::mutex m_mutex;
    // Guarded by m_mutex.
    Generation m_newer;
    Generation m_older;
};

} // namespace platform::ui
