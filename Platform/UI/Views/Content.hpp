#pragma once

#include "Platform/UI/Drawing/Bitmap.hpp"
#include "Platform/UI/Drawing/DisplayList.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

// Plain text in the environment's font and foreground: never rich text, whatever it holds.
View Text(std::string text);
// A named symbol ("tray.and.arrow.down.fill") drawn at the environment font's size and weight.
View Symbol(std::string name);
// In a stack, takes the space left along the stack's axis (at least `minLength`).
View Spacer(std::optional<double> minLength = std::nullopt);
// A thin separator line across the enclosing stack's axis.
View Divider();
// A drawing callback given the canvas and the size laid out for it.
View CanvasView(DrawCallback draw);
// The builder gets the size offered and returns the content, placed at the top left.
View GeometryReader(std::function<View(Size)> builder);

// A bitmap as a view: its own size unless resizable, stretched to its frame when it is.
class Image {
public:
    explicit Image(Bitmap bitmap) : m_bitmap(std::move(bitmap)) {}

    Image resizable() const {
        Image copy = *this;
        copy.m_resizable = true;
        return copy;
    }
    Image interpolation(Interpolation value) const {
        Image copy = *this;
        copy.m_interpolation = value;
        return copy;
    }
    View aspectRatio(ContentMode mode, std::optional<double> ratio = std::nullopt) const {
        return view().aspectRatio(mode, ratio);
    }
    View view() const;
    operator View() const { return view(); }

private:
    Bitmap m_bitmap;
    bool m_resizable = false;
    Interpolation m_interpolation = Interpolation::medium;
};

} // namespace platform::ui
