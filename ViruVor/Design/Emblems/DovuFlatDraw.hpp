#pragma once

#include "ViruVor/Design/Emblems/DovuEmblemTone.hpp"

namespace dovu {

// Shapes several emblems share, drawn on a canvas already set up in the 100 x 100 emblem space.
struct DovuFlatDraw {
    // A display with its stand.
    static void displayFrame(platform::ui::Canvas& canvas, const DovuEmblemTone& tone);
    // A page with its top-right corner folded.
    static void foldedSheet(platform::ui::Canvas& canvas, const DovuEmblemTone& tone);
    // A shield split down the middle.
    static void splitShield(platform::ui::Canvas& canvas, const DovuEmblemTone& tone);
};

} // namespace dovu
