#include "DovuNotchApp/Views/Island/NotchIslandView.hpp"

#include "DovuNotchApp/Views/Island/NotchCollapsedView.hpp"
#include "DovuNotchApp/Views/Island/NotchExpandedView.hpp"
#include "DovuNotchApp/Views/Island/NotchIslandColors.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace notch {

using namespace platform::ui;
namespace tokens = dovu::DovuGlassTokens;
using NotchIslandColors::accent;
using NotchIslandColors::ground;

View NotchIslandView::body() const {
    // Tucked away without a peek, nothing on the island moves: it costs no frames at rest.
    // Exactly the window's size, also while content larger than it (the expanded tabs in a
    // window that has only begun to grow) overflows: the shape is the window's, rounded, from
    // the first frame on.
    return ZStack({backgroundSurface(), contentBody()})
        .frame(Frame{.minWidth = 0, .maxWidth = infinity, .minHeight = 0, .maxHeight = infinity})
        .clip(islandShape())
        .overlay(borderOverlay())
        .animation(Animation::easeOut(0.14), model.activeTab)
        .environment(timelinesPausedKey, model.visualState == NotchVisualState::collapsed);
}

NotchIslandView::CornerRadii NotchIslandView::cornerRadii() const {
    const bool notch = model.isNotchDisplay();
    switch (model.visualState) {
    case NotchVisualState::collapsed:
        return notch ? CornerRadii{0, 13} : CornerRadii{14, 14};
    case NotchVisualState::peek:
        return notch ? CornerRadii{0, 15} : CornerRadii{14, 16};
    case NotchVisualState::expanded:
        return notch ? CornerRadii{0, 22} : CornerRadii{18, 22};
    case NotchVisualState::dragTarget:
        return notch ? CornerRadii{0, 20} : CornerRadii{14, 20};
    }
    return {};
}

Shape NotchIslandView::islandShape() const {
    const CornerRadii radii = cornerRadii();
    return UnevenRoundedRectangle(radii.top, radii.bottom);
}

View NotchIslandView::backgroundSurface() const {
    const bool glass = model.settings.visualStyle == NotchVisualStyle::deepAbyssGlass;
    const bool notch = model.isNotchDisplay();
    const View gradient = [&]() -> View {
        if (!glass) {
            return View();
        }
        switch (model.visualState) {
        case NotchVisualState::collapsed:
            return View();
        case NotchVisualState::peek:
            return View(LinearGradient{Gradient::evenlySpaced({Color::black, ground.opacity(0.88)})});
        case NotchVisualState::expanded:
        case NotchVisualState::dragTarget:
            return View(LinearGradient{Gradient({
                {Color::black, 0},
                {notch ? Color::black : Color::rgb8(5, 12, 18), notch ? 0.16 : 0.08},
                {Color::rgb8(7, 20, 29, 0.96), 0.45},
                {ground.opacity(0.95), 1},
            })});
        }
        return View();
    }();
    return ZStack({View(Color::black), gradient.isEmpty() ? gradient : gradient.testId("islandGradient")});
}

NotchIslandView::Border NotchIslandView::border() const {
    const bool glass = model.settings.visualStyle == NotchVisualStyle::deepAbyssGlass;
    switch (model.visualState) {
    case NotchVisualState::collapsed:
        if (!model.isNotchDisplay()) {
            return {Color::white.opacity(0.14), 0.75};
        }
        return {model.settings.collapsedStyle == NotchCollapsedStyle::slimWings ? Color::white.opacity(0.05)
                                                                                : Color::clear,
                0.75};
    case NotchVisualState::peek:
        return {glass ? accent.opacity(0.22) : Color::white.opacity(0.08), 0.75};
    case NotchVisualState::expanded:
        return {glass ? accent.opacity(0.28) : Color::white.opacity(0.11), 0.85};
    case NotchVisualState::dragTarget:
        return {accent.opacity(0.9), 1.6};
    }
    return {Color::clear, 0};
}

View NotchIslandView::borderOverlay() const {
    const Border line = border();
    // Beside a notch the top line is pushed above the island and clipped away, so the island
    // joins the screen's top edge.
    const double rise = model.isNotchDisplay() ? -(0.5 + line.lineWidth) : 0;
    return islandShape()
        .strokeBorder(
            line.color,
            StrokeStyle{.lineWidth = line.lineWidth, .cap = LineCap::butt, .join = LineJoin::miter, .miterLimit = 10})
        .testId("islandBorder")
        .padding(Edges::top, rise)
        .clipped(Antialiasing::off)
        .allowsHitTesting(false);
}

View NotchIslandView::contentBody() const {
    switch (model.visualState) {
    case NotchVisualState::collapsed:
    case NotchVisualState::peek:
        return NotchCollapsedView{model}.body();
    case NotchVisualState::expanded:
        return NotchExpandedView{model}.body();
    case NotchVisualState::dragTarget:
        return VStack(Spacing{8}, {dragTargetView()}).padding(Edges::horizontal, 16).padding(Edges::bottom, 12);
    }
    return View();
}

View NotchIslandView::dragTargetView() const {
    return Group({
        If(model.isNotchDisplay(),
           [&] { return Spacer().frame(Height{model.geometry.notchRect.height + 4}).testId("dropPromptNotchSpacer"); }),
        HStack(VAlign::center, Spacing{10},
               {
                   Symbol("tray.and.arrow.down.fill").font(Font::system(20, Weight::semibold)).foreground(accent),
                   VStack(HAlign::leading, Spacing{2},
                          {
                              Text(model.text("Drop onto DovuShelf", "DovuShelf'e Bırakın"))
                                  .font(Font::system(13.5, Weight::bold))
                                  .foreground(tokens::textPrimary),
                              Text(model.text("Stage files to copy, show in the file manager, or 1-click ZIP",
                                              "Kopyalama, dosya yöneticisi veya tek tık ZIP için dosyaları rafa alın"))
                                  .font(Font::system(11))
                                  .foreground(tokens::textSecondary),
                          }),
               })
            .padding(Edges::horizontal, 18)
            .padding(Edges::vertical, 10)
            .background(RoundedRectangle(12).fill(accent.opacity(0.12)))
            .overlay(RoundedRectangle(12).strokeBorder(accent.opacity(0.55), StrokeStyle{.lineWidth = 1.2,
                                                                                         .cap = LineCap::butt,
                                                                                         .join = LineJoin::miter,
                                                                                         .miterLimit = 10,
                                                                                         .dash = {5, 4},
                                                                                         .dashPhase = 0}))
            .testId("dropPromptCard"),
    });
}

} // namespace notch
