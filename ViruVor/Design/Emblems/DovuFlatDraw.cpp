#include "ViruVor/Design/Emblems/DovuFlatDraw.hpp"

#include "ViruVor/Design/Emblems/DovuEmblemPaths.hpp"

namespace dovu {

using platform::ui::Path;

void DovuFlatDraw::displayFrame(platform::ui::Canvas& canvas, const DovuEmblemTone& tone) {
    const Path screen = emblem::roundedRect(21, 25, 58, 39, 8.5);
    tone.soft().fill(canvas, screen);
    tone.primary().stroke(canvas, screen, 3);
    tone.primaryAlpha(0.82).fill(canvas, emblem::roundedRect(38, 70, 24, 4.6, 2.3));
}

void DovuFlatDraw::foldedSheet(platform::ui::Canvas& canvas, const DovuEmblemTone& tone) {
    Path sheet;
    sheet.moveTo({33, 22});
    sheet.lineTo({56, 22});
    sheet.lineTo({73, 39});
    sheet.lineTo({73, 72});
    sheet.cubicTo({73, 75.3}, {70.3, 78}, {67, 78});
    sheet.lineTo({33, 78});
    sheet.cubicTo({29.7, 78}, {27, 75.3}, {27, 72});
    sheet.lineTo({27, 28});
    sheet.cubicTo({27, 24.7}, {29.7, 22}, {33, 22});
    sheet.close();
    tone.primary().fill(canvas, sheet);

    Path fold;
    fold.moveTo({56, 22});
    fold.lineTo({56, 34});
    fold.cubicTo({56, 36.8}, {58.2, 39}, {61, 39});
    fold.lineTo({73, 39});
    fold.close();
    // A fixed strength: the fold is a hole of its own, not a detail of the cut-out scale.
    const auto foldPaint = tone.isWhiteGlass ? DovuFlatPaint::cutout(0.55) : tone.accent();
    foldPaint.fill(canvas, fold);
}

void DovuFlatDraw::splitShield(platform::ui::Canvas& canvas, const DovuEmblemTone& tone) {
    Path left;
    left.moveTo({48.7, 23});
    left.lineTo({27, 31.4});
    left.cubicTo({27, 49.4}, {33.8, 65.4}, {48.7, 76});
    left.close();
    tone.primary().fill(canvas, left);

    Path right;
    right.moveTo({51.3, 23});
    right.lineTo({73, 31.4});
    right.cubicTo({73, 49.4}, {66.2, 65.4}, {51.3, 76});
    right.close();
    tone.primaryAlpha(0.46).fill(canvas, right);
}

} // namespace dovu
