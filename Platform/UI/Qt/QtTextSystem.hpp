#pragma once

#include "Platform/UI/Text/TextLayout.hpp"
#include "Platform/UI/Text/TextLayoutCache.hpp"

namespace platform::ui {

// Measures and breaks text with Qt's text layout and the system font. Results are cached by
// text, style and limits, since the same texts are laid out on every frame.
class QtTextSystem final : public TextSystem {
public:
    QtTextSystem();
    ~QtTextSystem() override;

    TextLayout layout(std::string_view text, const TextStyle& style, std::optional<double> maxWidth,
                      std::optional<double> maxHeight) const override;

    // The instance `layout(view, size)` and the canvases use. Needs a QGuiApplication.
    static const QtTextSystem& shared();

private:
    mutable TextLayoutCache m_cache;
};

} // namespace platform::ui
