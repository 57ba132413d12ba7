#include "DovuNotchApp/Views/Tabs/NotchVolumeProgressBar.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace notch {

using namespace platform::ui;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;

namespace {

double clampedUnit(double value) {
    if (std::isnan(value) || value < 0) {
        return 0;
    }
    return std::min(value, 1.0);
}

constexpr double barAreaHeight = 14;
constexpr double capsuleHeight = 6;

} // namespace

double NotchVolumeProgressBar::shown(const NotchVolumeBarState& state, double volume) {
    return clampedUnit(state.isDragging ? state.dragValue : volume);
}

double NotchVolumeProgressBar::valueAt(double x, double width) {
    return clampedUnit(x / std::max(width, 1.0));
}

std::string NotchVolumeProgressBar::percentText(double shown) {
    return std::to_string(static_cast<int>(std::round(clampedUnit(shown) * 100))) + "%";
}

View NotchVolumeProgressBar::body() const {
    return WithState(NotchVolumeBarState{},
                     [volume = volume, accent = accent, commit = onCommitVolume](State<NotchVolumeBarState> state) {
                         const double value = shown(state.get(), volume);
                         const bool muted = value <= mutedThreshold;
                         const View barArea = GeometryReader([value, accent, state, commit](Size size) {
                             const double width = std::max(size.width, 1.0);
                             const double minimumFill = value > mutedThreshold ? 5 : 0;
                             const double fillWidth = std::max(width * value, minimumFill);
                             DragGesture drag;
                             drag.minimumDistance = 0;
                             drag.onChanged = [state, width](const DragValue& drag) {
                                 const double v = valueAt(drag.location.x, width);
                                 state.set({true, v});
                             };
                             drag.onEnded = [state, width, commit](const DragValue& drag) {
                                 const double v = valueAt(drag.location.x, width);
                                 state.set({false, v});
                                 if (commit) {
                                     commit(v);
                                 }
                             };
                             return ZStack(Alignment::leading,
                                           {
                                               Capsule().fill(tokens::surface2).frame(Height{capsuleHeight}),
                                               If(fillWidth > 0,
                                                  [&] {
                                                      return Capsule()
                                                          .fill(accent)
                                                          .frame(Width{fillWidth}, Height{capsuleHeight})
                                                          .testId("volumeFill");
                                                  }),
                                           })
                                 .frame(Width{size.width}, Height{size.height}, Alignment::leading)
                                 .contentShape(Rectangle())
                                 .onDrag(std::move(drag));
                         });
                         return HStack(VAlign::center, Spacing{5},
                                       {
                                           Symbol(muted ? "speaker.slash.fill" : "speaker.wave.2.fill")
                                               .font(Font::system(10, Weight::semibold))
                                               .foreground(muted ? tokens::danger : accent),
                                           barArea.frame(Height{barAreaHeight})
                                               .accessibilityRole(AccessibilityRole::slider)
                                               .accessibilityValue(percentText(value))
                                               .accessibilityAdjustment({value, 0, 1, 0.01, commit})
                                               .testId("volumeBar"),
                                           Text(percentText(value))
                                               .font(Font::system(9, Weight::semibold, FontDesign::monospaced))
                                               .foreground(tokens::textMuted)
                                               .frame(Width{26}, Alignment::trailing),
                                       });
                     });
}

} // namespace notch
