#pragma once

#include "Platform/UI/Geometry/Alignment.hpp"
#include "Platform/UI/Text/Font.hpp"
#include "Platform/UI/Text/TextLayout.hpp"
#include "Platform/UI/Views/ShapeStyle.hpp"

#include <map>
#include <memory>
#include <optional>

namespace platform::ui {

enum class ColorScheme { dark, light };

// A value the app passes down the tree (its language, its palette): the key's address is its
// identity, the default applies where no ancestor set it.
template <typename T>
struct EnvironmentKey {
    T defaultValue;
};

struct Strikethrough {
    bool active = false;
    std::optional<Color> color;
    bool operator==(const Strikethrough&) const = default;
};

// Values that flow down the tree; a modifier overrides them for its subtree.
struct EnvironmentValues {
    Font font;
    std::optional<ShapeStyle> foreground;
    LayoutDirection layoutDirection = LayoutDirection::leftToRight;
    ColorScheme colorScheme = ColorScheme::dark;
    std::optional<int> lineLimit;
    TruncationMode truncation = TruncationMode::tail;
    double minimumScaleFactor = 1;
    TextAlignment multilineTextAlignment = TextAlignment::leading;
    Strikethrough strikethrough;

    // The foreground style, or the scheme's primary text colour.
    ShapeStyle foregroundStyle() const {
        return foreground.value_or(colorScheme == ColorScheme::dark ? Color::white : Color::black);
    }

    template <typename T>
    const T& operator[](const EnvironmentKey<T>& key) const {
        const auto found = m_custom.find(&key);
        return found == m_custom.end() ? key.defaultValue : *static_cast<const T*>(found->second.get());
    }
    template <typename T>
    void set(const EnvironmentKey<T>& key, T value) {
        m_custom[&key] = std::make_shared<const T>(std::move(value));
    }

private:
    std::map<const void*, std::shared_ptr<const void>> m_custom;
};

} // namespace platform::ui
