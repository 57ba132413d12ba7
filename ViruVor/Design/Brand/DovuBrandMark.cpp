#include "ViruVor/Design/Brand/DovuBrandMark.hpp"

#include "Platform/UI/Drawing/Canvas.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Emblems/DovuAppEmblem.hpp"

#include <cmath>

namespace dovu {

using namespace platform::ui;

namespace DovuBrandMarkGeometry {

const Piece& topRightPiece() {
    static const Piece piece{{{31.95, 3.93},
                              {46.21, 12.7},
                              {46.21, 28.72},
                              {60.73, 37.39},
                              {49.34, 43.59},
                              {34.02, 34.57},
                              {34.07, 18.85},
                              {20.96, 10.63}}};
    return piece;
}

const Piece& leftPiece() {
    static const Piece piece{{{17.69, 12.39},
                              {29.83, 19.8},
                              {29.83, 34.67},
                              {13.65, 44.25},
                              {13.71, 59.01},
                              {1.81, 51.66},
                              {1.86, 38.05},
                              {17.69, 28.47}}};
    return piece;
}

const Piece& bottomRightPiece() {
    static const Piece piece{{{31.95, 38.1},
                              {48.48, 47.98},
                              {62.19, 40.27},
                              {62.19, 51.66},
                              {48.08, 60.07},
                              {31.9, 50.8},
                              {16.28, 59.62},
                              {16.33, 47.27}}};
    return piece;
}

const std::array<Piece, 3>& allPieces() {
    static const std::array<Piece, 3> pieces{topRightPiece(), leftPiece(), bottomRightPiece()};
    return pieces;
}

} // namespace DovuBrandMarkGeometry

View dovuSuiteMark() {
    return CanvasView([](Canvas& canvas, platform::Size size) {
        const double width = size.width;
        const double height = size.height;
        const LinearGradientPaint body{
            {{{Color::white, 0}, {Color::hex(0xEEF1F6), 0.55}, {Color::hex(0xC3CAD8), 1}}}, {0, 0}, {width, height}};
        const LinearGradientPaint gloss{
            {{{Color::white.opacity(0), 0.3}, {Color::white.opacity(0.55), 0.5}, {Color::white.opacity(0), 0.7}}},
            {0, height},
            {width, 0}};
        const double scale = DovuBrandMarkGeometry::viewBoxSize;
        for (const auto& piece : DovuBrandMarkGeometry::allPieces()) {
            Path path;
            path.moveTo({piece[0].x * width / scale, piece[0].y * height / scale});
            for (std::size_t index = 1; index < piece.size(); ++index) {
                path.lineTo({piece[index].x * width / scale, piece[index].y * height / scale});
            }
            path.close();
            canvas.fill(path, body);
            canvas.fill(path, gloss);
        }
    });
}

double DovuBrandMark::suiteMarkSize(double size) {
    return std::ceil(size * 1.18);
}

bool DovuBrandMark::rendersSuiteLockup() const {
    if (style.kind == DovuBrandMarkStyle::Kind::zizivoSuite) {
        return false;
    }
    if (style.kind == DovuBrandMarkStyle::Kind::currentApp && !(currentIdentity && currentIdentity())) {
        return false;
    }
    return showSuiteMark.value_or(size >= automaticLockupMinSize);
}

View DovuBrandMark::body() const {
    std::optional<DovuAppIdentity> identity = style.identity;
    if (style.kind == DovuBrandMarkStyle::Kind::currentApp) {
        identity = currentIdentity ? currentIdentity() : std::nullopt;
    }
    if (style.kind == DovuBrandMarkStyle::Kind::zizivoSuite || !identity) {
        return dovuSuiteMark().frame(Width{size}, Height{size}).testId("suiteMark");
    }
    const View emblem = DovuAppEmblem{*identity, size, false}.body().testId("emblem");
    if (!showSuiteMark.value_or(size >= automaticLockupMinSize)) {
        return emblem;
    }
    const double markSize = suiteMarkSize(size);
    return HStack(VAlign::center, Spacing{std::max(std::round(size * 0.24), 5.0)},
                  {
                      dovuSuiteMark().frame(Width{markSize}, Height{markSize}).testId("suiteMark"),
                      Rectangle()
                          .fill(Color::white.opacity(0.24))
                          .frame(Width{1}, Height{std::max(std::round(size * 0.62), 12.0)})
                          .testId("divider"),
                      emblem,
                  })
        .fixedSize(Axes::horizontal);
}

} // namespace dovu
