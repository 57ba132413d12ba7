#include "DovuNotchApp/Views/Island/NotchExpandedView.hpp"

#include "DovuNotchApp/Views/Island/NotchAppSearchView.hpp"
#include "DovuNotchApp/Views/Island/NotchIslandColors.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Brand/DovuBrandMark.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <algorithm>

namespace notch {

using namespace platform::ui;
using platform::Rect;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;
using NotchIslandColors::accent;

namespace {

struct Density {
    double columnSpacing;
    double sidePadding;
    double bottomPadding;
    double pillHeaderTopPadding;
};

Density density(const NotchIslandModel& model) {
    return model.isStandardDensity() ? Density{9, 14, 12, 10} : Density{7, 12, 10, 8};
}

} // namespace

View NotchExpandedView::body() const {
    return ZStack(Alignment::bottom,
                  {
                      mainColumn(),
                      If(model.toastMessage.has_value(), [&] { return toast(); }),
                  })
        .animation(Animation::easeOut(0.16), model.toastMessage);
}

View NotchExpandedView::mainColumn() const {
    const Density sizes = density(model);
    return VStack(Spacing{sizes.columnSpacing}, {header(), contentArea()})
        .padding(Edges::horizontal, sizes.sidePadding)
        .padding(Edges::bottom, sizes.bottomPadding);
}

View NotchExpandedView::header() const {
    if (model.isNotchDisplay()) {
        return Group({
            notchWingBar(),
            If(!model.isSearchActive, [&] { return HStack(VAlign::center, Spacing{5}, {tabStripRow()}); }),
        });
    }
    if (model.isSearchActive) {
        return Spacer().frame(Height{6});
    }
    return floatingPillHeaderBar().padding(Edges::top, density(model).pillHeaderTopPadding);
}

View NotchExpandedView::notchWingBar() const {
    const Rect& notch = model.geometry.notchRect;
    return HStack(
               Spacing{0},
               {
                   HStack(VAlign::center, Spacing{6},
                          {
                              dovu::DovuBrandMark{.size = 13, .style = dovu::DovuBrandMarkStyle::currentApp()}.body(),
                              Text("DovuNotch")
                                  .font(Font::system(11, Weight::bold))
                                  .foreground(tokens::textPrimary)
                                  .lineLimit(1),
                              If(model.liveCardCount() >= 1 && model.isWide(), [&] { return livePill(); }),
                          })
                       .frame(Frame::fillWidth(Alignment::leading)),
                   View(Color::clear)
                       .frame(Width{std::max(notch.width + 14, minimumNotchGap)}, Height{1})
                       .testId("wingBarGap"),
                   HStack(VAlign::center, Spacing{4}, {utilityButtonsRow()})
                       .frame(Frame::fillWidth(Alignment::trailing)),
               })
        .frame(Height{std::max(notch.height, minimumWingBarHeight)})
        .testId("wingBar");
}

View NotchExpandedView::livePill() const {
    return HStack(VAlign::center, Spacing{3.5},
                  {
                      Circle().fill(accent).frame(Width{4.5}, Height{4.5}),
                      Text(std::to_string(model.liveCardCount()))
                          .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
                          .foreground(accent),
                  })
        .padding(Edges::horizontal, 5.5)
        .padding(Edges::vertical, 1.5)
        .background(Capsule().fill(accent.opacity(0.14)))
        .testId("livePill");
}

View NotchExpandedView::floatingPillHeaderBar() const {
    return HStack(VAlign::center, Spacing{5},
                  {
                      tabPills(),
                      Spacer(6),
                      If(showsAudioMutePill(), [&] { return quickAudioMutePill(); }),
                      HStack(VAlign::center, Spacing{4}, {utilityButtonsRow()}),
                  })
        .testId("pillHeaderBar");
}

View NotchExpandedView::contentArea() const {
    const View content = model.isSearchActive ? NotchAppSearchView{model}.body()
                         : model.tabContent   ? model.tabContent(model.activeTab)
                                              : View(Color::clear);
    return content.frame(Frame::fill()).testId("contentArea");
}

View NotchExpandedView::toast() const {
    const bool error = model.toastIsError;
    return HStack(VAlign::center, Spacing{6},
                  {
                      Symbol(error ? "exclamationmark.triangle.fill" : "checkmark.circle.fill")
                          .font(Font::system(10.5))
                          .foreground(error ? tokens::warning : tokens::success),
                      Text(*model.toastMessage)
                          .font(Font::system(10.5, Weight::medium))
                          .foreground(Color::white)
                          .lineLimit(1),
                  })
        .padding(Edges::horizontal, 10)
        .padding(Edges::vertical, 5)
        .background(
            ZStack({Capsule().fill(Color::black.opacity(0.92)), Capsule().strokeBorder(accent.opacity(0.35), 0.8)}))
        .testId("toast")
        .padding(Edges::bottom, 6)
        .transition(Transition::move(Edge::bottom).combined(Transition::opacity()));
}

} // namespace notch
