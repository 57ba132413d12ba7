#include "Platform/UI/Camera/CameraPreview.hpp"

#include "Platform/UI/Drawing/Canvas.hpp"
#include "Platform/UI/Drawing/Path.hpp"
#include "Platform/UI/Views/Content.hpp"

#include <algorithm>

namespace platform::ui {

Rect aspectFillRect(Size imageSize, const Rect& bounds) {
    if (imageSize.width <= 0 || imageSize.height <= 0 || bounds.isEmpty()) {
        return bounds;
    }
    const double factor = std::max(bounds.width / imageSize.width, bounds.height / imageSize.height);
    const double width = imageSize.width * factor;
    const double height = imageSize.height * factor;
    return {bounds.midX() - width / 2, bounds.midY() - height / 2, width, height};
}

View CameraPreview(Bitmap frame) {
    return CanvasView([frame = std::move(frame)](Canvas& canvas, Size size) {
        const Rect bounds{0, 0, size.width, size.height};
        Path area;
        area.addRect(bounds);
        canvas.save();
        canvas.clip(area);
        canvas.fill(area, Color::black);
        if (!frame.isNull()) {
            // Mirrored about the vertical centre line, so the viewer's left is the image's right.
            canvas.translate(bounds.width, 0);
            canvas.scale(-1, 1);
            canvas.drawImage(frame, aspectFillRect({double(frame.width()), double(frame.height())}, bounds));
        }
        canvas.restore();
    });
}

} // namespace platform::ui
