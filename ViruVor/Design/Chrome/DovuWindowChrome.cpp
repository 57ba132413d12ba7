#include "ViruVor/Design/Chrome/DovuWindowChrome.hpp"

#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"

#include <algorithm>

namespace dovu {

using namespace platform::ui;

namespace {

// Far enough for a deliberate drag, short enough that the window follows at once.
constexpr double dragStartDistance = 3;

View windowButton(std::string_view id, Color color, std::function<void()> action) {
    return Button(Circle()
                      .fill(color)
                      .overlay(Circle().strokeBorder(Color::black.opacity(0.18), 0.5))
                      .frame(Width{DovuWindowButtons::diameter}, Height{DovuWindowButtons::diameter})
                      .frame(Width{DovuWindowButtons::slot}, Height{DovuWindowButtons::slot})
                      .contentShape(Rectangle()),
                  std::move(action))
        .buttonStyle(plainButtonStyle())
        .testId(std::string(id));
}

} // namespace

DovuTitlebarDoubleClickAction dovuTitlebarDoubleClickAction(const std::optional<std::string>& storedValue) {
    const std::string value = storedValue.value_or("Maximize");
    if (value == "Minimize") {
        return DovuTitlebarDoubleClickAction::minimize;
    }
    if (value == "None") {
        return DovuTitlebarDoubleClickAction::none;
    }
    return DovuTitlebarDoubleClickAction::zoom;
}

DovuTitlebarDoubleClickAction dovuTitlebarDoubleClickActionFromDefaults() {
    return dovuTitlebarDoubleClickAction(platform::UserDefaults::standard()->string("AppleActionOnDoubleClick"));
}

View DovuWindowDragArea::body() const {
    auto controls = this->controls;
    auto chooseAction = doubleClickAction;
    return View(Color::clear)
        .contentShape(Rectangle())
        .onTap(
            [controls, chooseAction] {
                if (!controls) {
                    return;
                }
                switch (chooseAction ? chooseAction() : DovuTitlebarDoubleClickAction::zoom) {
                case DovuTitlebarDoubleClickAction::zoom:
                    controls->toggleZoom();
                    break;
                case DovuTitlebarDoubleClickAction::minimize:
                    controls->minimize();
                    break;
                case DovuTitlebarDoubleClickAction::none:
                    break;
                }
            },
            2)
        .onDrag(DragGesture{.minimumDistance = dragStartDistance, .onChanged = [controls](const DragValue&) {
                                if (controls) {
                                    controls->startMove();
                                }
                            }});
}

double DovuWindowButtons::centerY(DovuUnifiedTitlebarMode mode) {
    return mode == DovuUnifiedTitlebarMode::unifiedHeader ? DovuUnifiedTitlebarMetrics::standardHeight / 2 : 16;
}

View DovuWindowButtons::body() const {
    auto controls = this->controls;
    const auto run = [controls](void (DovuWindowControls::*command)()) {
        return [controls, command] {
            if (controls) {
                ((*controls).*command)();
            }
        };
    };
    return HStack(Spacing{spacing},
                  {
                      windowButton(dovuCloseButtonId, Color::hex(0xFF5F57), run(&DovuWindowControls::close)),
                      windowButton(dovuMinimizeButtonId, Color::hex(0xFEBC2E), run(&DovuWindowControls::minimize)),
                      windowButton(dovuZoomButtonId, Color::hex(0x28C840), run(&DovuWindowControls::toggleZoom)),
                  })
        .padding(EdgeInsets(centerY(mode) - slot / 2, leadingInset));
}

View dovuUnifiedTitlebarContent(const View& content, DovuUnifiedTitlebarMode mode,
                                const DovuUnifiedTitlebarMetrics& metrics,
                                std::shared_ptr<DovuWindowControls> controls) {
    const View buttons = metrics.isFullScreen ? View() : DovuWindowButtons{std::move(controls), mode}.body();
    return ZStack(Alignment::topLeading,
                  {
                      content.frame(Frame::fill(Alignment::topLeading)),
                      buttons,
                  })
        .environment(dovuTitlebarMetricsKey, metrics)
        .colorScheme(ColorScheme::dark);
}

View dovuUnifiedHeaderBar(const View& content, const DovuUnifiedTitlebarMetrics& metrics,
                          std::shared_ptr<DovuWindowControls> controls, double minHeight, double trailingPadding,
                          double verticalPadding, Color backgroundColor) {
    return content.padding(Edges::leading, metrics.leadingClearance)
        .padding(Edges::trailing, trailingPadding)
        .padding(Edges::vertical, verticalPadding)
        .frame(Frame{.minHeight = minHeight})
        .background(ZStack({
            View(backgroundColor).allowsHitTesting(false),
            DovuWindowDragArea{std::move(controls)}.body(),
        }))
        .zIndex(1);
}

DovuUnifiedTitlebarMetrics dovuMeasureTitlebarMetrics(const LayoutTree& tree, bool isFullScreen,
                                                      double fullscreenLeading, double gap) {
    if (isFullScreen) {
        return DovuUnifiedTitlebarMetrics::calculate(0, 0, 0, true, fullscreenLeading, gap);
    }
    double maxX = 0;
    double center = 0;
    double bottom = 0;
    for (const std::string_view id : {dovuCloseButtonId, dovuMinimizeButtonId, dovuZoomButtonId}) {
        const ElementRef button = tree.find(TestId{std::string(id)});
        if (!button) {
            continue;
        }
        const platform::Rect frame = button.frame();
        if (frame.width <= 0 || frame.height <= 0) {
            continue;
        }
        maxX = std::max(maxX, frame.maxX());
        center = (frame.minY() + frame.maxY()) / 2;
        bottom = std::max(bottom, frame.maxY());
    }
    return DovuUnifiedTitlebarMetrics::calculate(maxX, center, bottom, false, fullscreenLeading, gap);
}

} // namespace dovu
