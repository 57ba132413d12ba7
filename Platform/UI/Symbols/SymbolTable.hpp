#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace platform::ui {

// One symbol name as the views use it and the Material Icons glyph drawn in its place.
struct SymbolEntry {
    std::string_view name;
    std::string_view materialName;
    char32_t codepoint;
};

// Every symbol name the views may use, sorted by name. A name missing here draws a
// placeholder; the symbol-table test fails on any literal name the sources use without an entry.
std::span<const SymbolEntry> symbolEntries();
std::optional<SymbolEntry> lookupSymbol(std::string_view name);

} // namespace platform::ui
