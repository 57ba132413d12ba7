#include "Platform/UI/Qt/QtPresentations.hpp"

#include "Platform/UI/Presentation/Presentation.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace platform::ui {

namespace {

Rect toRect(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()), static_cast<double>(rect.width()),
            static_cast<double>(rect.height())};
}

// The anchor in screen coordinates.
Rect onScreen(const QWidget& surface, const Rect& anchor) {
    const QPoint origin = surface.mapToGlobal(QPoint(0, 0));
    return {anchor.x + origin.x(), anchor.y + origin.y(), anchor.width, anchor.height};
}

Rect screenArea(const QWidget& surface) {
    const QScreen* screen = surface.screen() ? surface.screen() : QGuiApplication::primaryScreen();
    return screen ? toRect(screen->availableGeometry()) : Rect{0, 0, 1e6, 1e6};
}

Rect rounded(const Rect& rect) {
    return {std::round(rect.x), std::round(rect.y), std::ceil(rect.width), std::ceil(rect.height)};
}

} // namespace

struct QtPresentations::Presented {
    Presentation presentation;
    PopoverPlacement placement;
    std::unique_ptr<HostingWindow> window;
    // Closed by a click outside or the window system; stays closed until the view stops asking.
    bool dismissed = false;

    View body() const {
        if (!presentation.content) {
            return {};
        }
        if (presentation.kind == PresentationKind::popover) {
            return popoverChrome(presentation.content(), placement);
        }
        return presentation.content();
    }

    Rect frameFor(const QWidget& surface, const Rect& anchor) {
        const View content = presentation.content ? presentation.content() : View();
        const Size size = idealSize(content);
        if (presentation.kind == PresentationKind::popover) {
            placement = placePopover(onScreen(surface, anchor), size, presentation.arrowEdge, screenArea(surface));
            return rounded(placement.frame);
        }
        // A sheet hangs from the top of its window, centred.
        const Rect parent = toRect(surface.geometry());
        return rounded({parent.x + (parent.width - size.width) / 2, parent.y, size.width, size.height});
    }
};

QtPresentations::QtPresentations(HostingWindow& owner) : m_owner(owner) {}

QtPresentations::~QtPresentations() = default;

void QtPresentations::sync(const LayoutTree& tree) {
    QWidget& surface = *m_owner.qtWidget();
    std::map<std::uint64_t, std::unique_ptr<Presented>> kept;
    for (const PresentationPlacement& placement : presentedViews(tree)) {
        auto found = m_presented.find(placement.identity);
        if (found != m_presented.end() && found->second->presentation.kind != placement.presentation->kind) {
            m_presented.erase(found);
            found = m_presented.end();
        }
        std::unique_ptr<Presented> presented;
        if (found == m_presented.end()) {
            presented = std::make_unique<Presented>();
            presented->presentation = *placement.presentation;
            const WindowKind kind =
                presented->presentation.kind == PresentationKind::popover ? WindowKind::popover : WindowKind::sheet;
            Presented* record = presented.get();
            presented->window = std::make_unique<HostingWindow>(WindowStyle{.kind = kind, .parent = &m_owner},
                                                                [record] { return record->body(); });
            presented->window->onClosed = [record] {
                record->dismissed = true;
                if (const auto dismiss = record->presentation.onDismiss) {
                    dismiss();
                }
            };
        } else {
            presented = std::move(found->second);
            m_presented.erase(found);
            presented->presentation = *placement.presentation;
        }
        if (!presented->dismissed) {
            presented->window->setFrame(presented->frameFor(surface, placement.anchor));
            presented->window->invalidate();
            if (!presented->window->isVisible()) {
                presented->window->show();
                if (presented->presentation.kind == PresentationKind::sheet) {
                    presented->window->activate();
                }
            }
        }
        kept.emplace(placement.identity, std::move(presented));
    }
    m_presented = std::move(kept);
}

} // namespace platform::ui
