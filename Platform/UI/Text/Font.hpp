#pragma once

namespace platform::ui {

enum class Weight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign { standard, rounded, monospaced, serif };

// The system font at a (fractional) point size. Monospaced digits keep columns of numbers
// from jumping as they change.
struct Font {
    double size = 13;
    Weight weight = Weight::regular;
    FontDesign design = FontDesign::standard;
    bool tabularDigits = false;
    bool operator==(const Font&) const = default;

    static Font system(double size, Weight weight = Weight::regular, FontDesign design = FontDesign::standard) {
        return {size, weight, design, false};
    }
    Font weighted(Weight value) const {
        Font copy = *this;
        copy.weight = value;
        return copy;
    }
    Font monospacedDigit() const {
        Font copy = *this;
        copy.tabularDigits = true;
        return copy;
    }
    Font sized(double value) const {
        Font copy = *this;
        copy.size = value;
        return copy;
    }
};

} // namespace platform::ui
