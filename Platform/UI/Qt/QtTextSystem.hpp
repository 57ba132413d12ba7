#pragma once

#include "Platform/UI/Text/TextLayout.hpp"
#include "Platform/UI/Text/TextLayoutCache.hpp"

#include <map>
#include <mutex>
#include <tuple>

namespace platform::ui {

// Measures and breaks text with Qt's text layout and the system font. Results are cached by
// text, style and limits, since the same texts are laid out on every frame; a symbol's parts by
// symbol, size and weight.
class QtTextSystem final : public TextSystem {
public:
    QtTextSystem();
    ~QtTextSystem() override;

    TextLayout layout(std::string_view text, const TextStyle& style, std::optional<double> maxWidth,
                      std::optional<double> maxHeight) const override;
    std::vector<SymbolPart> symbolParts(std::optional<char32_t> codepoint, double pointSize,
                                        Weight weight) const override;

    // The instance `layout(view, size)` and the canvases use. Needs a QGuiApplication.
    static const QtTextSystem& shared();

private:
    mutable TextLayoutCache m_cache;
    mutable std::mutex m_partsMutex;
    // Guarded by m_partsMutex.
    mutable std::map<std::tuple<std::optional<char32_t>, double, Weight>, std::vector<SymbolPart>> m_parts;
};

} // namespace platform::ui
