#include "Platform/UI/Qt/HostingWindow.hpp"

#include "Platform/Core/Desktop/MotionPreference.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/UI/Controls/MenuPresenter.hpp"
#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Layout/LayoutTree.hpp"
#include "Platform/UI/Qt/FrameBackdrop.hpp"
#include "Platform/UI/Qt/HostedAccessibility.hpp"
#include "Platform/UI/Qt/HostedTooltip.hpp"
#include "Platform/UI/Qt/QtCanvas.hpp"
#include "Platform/UI/Qt/QtFileUrls.hpp"
#include "Platform/UI/Qt/QtFrameClock.hpp"
#include "Platform/UI/Qt/QtKeyPress.hpp"
#include "Platform/UI/Qt/QtMainQueue.hpp"
#include "Platform/UI/Qt/QtMenuPresenter.hpp"
#include "Platform/UI/Qt/QtPresentations.hpp"
#include "Platform/UI/Qt/QtScreenList.hpp"
#include "Platform/UI/Qt/QtTextEditors.hpp"
#include "Platform/UI/Qt/QtTextSystem.hpp"
#include "Platform/UI/Qt/WindowPixelBuffer.hpp"
#include "Platform/UI/Qt/WindowShapeMask.hpp"
#include "Platform/UI/Qt/X11HoverCell.hpp"
#include "Platform/UI/Qt/X11WindowHints.hpp"
#include "Platform/UI/Qt/X11WindowVisibility.hpp"
#include "Platform/UI/State/FrameLoop.hpp"
#include "Platform/UI/State/ViewHost.hpp"
#include "Platform/UI/Windowing/WindowFrameAutosave.hpp"

#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <optional>

namespace platform::ui {

namespace {

// A drag or resize moves the frame many times a second: the file is written once it rests.
constexpr int frameSaveDelayMilliseconds = 500;

Qt::WindowFlags flagsFor(WindowKind kind) {
    switch (kind) {
    case WindowKind::overlayPanel:
        return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
               Qt::NoDropShadowWindowHint;
    case WindowKind::floatingPanel:
        return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    case WindowKind::titled:
        return Qt::Window;
    case WindowKind::popover:
        return Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    case WindowKind::sheet:
        return Qt::Dialog | Qt::FramelessWindowHint;
    }
    return Qt::Window;
}

Qt::WindowFlags flagsFor(const WindowStyle& style) {
    Qt::WindowFlags flags = flagsFor(style.kind);
    if (style.kind == WindowKind::titled && style.drawsOwnTitleBar) {
        flags |= Qt::FramelessWindowHint;
    }
    return flags;
}

// Far outside every view: a release there reaches no button.
constexpr Point outsideEveryView{-10000, -10000};

std::vector<HostingWindow*>& liveWindows() {
    static std::vector<HostingWindow*> windows;
    return windows;
}

// Main thread only, like the windows.
bool desktopReducesMotion = false;

QRect toQRect(const Rect& rect) {
    return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
            static_cast<int>(std::lround(rect.width)), static_cast<int>(std::lround(rect.height))};
}

Point toPoint(const QPointF& point) {
    return {point.x(), point.y()};
}

// The existing local files of a drag's text/uri-list; other URLs are left out.
std::vector<std::filesystem::path> localFiles(const QMimeData* data) {
    std::vector<std::filesystem::path> files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        auto file = localPath(url);
        std::error_code error;
        if (file && std::filesystem::exists(*file, error)) {
            files.push_back(std::move(*file));
        }
    }
    return files;
}

} // namespace

// A widget rather than a bare window, so that real editing widgets can sit over the drawn
// tree as its children, transparent where the tree shows through.
class HostingWindow::Surface final : public QWidget {
public:
    Surface(HostingWindow& owner, WindowStyle style, Builder builder)
        : QWidget(style.parent ? style.parent->qtWidget() : nullptr, flagsFor(style)), m_owner(owner),
          m_style(std::move(style)), m_mainQueue(this), m_clock(this),
          m_host(std::move(builder), m_mainQueue, QtTextSystem::shared(), [this] { return m_clock.now(); }),
          m_frames(
              m_host, m_clock, [this](const std::vector<Rect>& rects) { repaintFrame(rects); },
              [this](double now) { return advanceMotion(now); }),
          m_visibility([this](bool) { followVisibility(); }),
          m_tooltip(*this, [this](Point location) { return layoutNow().helpAt(location); }) {
        m_host.onNeedsLayout = [this] { scheduleChangedRepaint(); };
        if (m_style.kind != WindowKind::titled) {
            setAttribute(Qt::WA_TranslucentBackground);
            m_shapeMask = std::make_unique<WindowShapeMask>(*this);
        }
        if (m_style.kind == WindowKind::overlayPanel || m_style.kind == WindowKind::floatingPanel) {
            setAttribute(Qt::WA_ShowWithoutActivating);
        }
        if (m_style.kind == WindowKind::popover) {
            // The click that closes a popover goes no further (its anchor would open it again).
            setAttribute(Qt::WA_NoMouseReplay);
        }
        if (m_style.kind == WindowKind::sheet) {
            setWindowModality(Qt::WindowModal);
        }
        setMouseTracking(true);
        setAcceptDrops(true);
        m_hoverCell.onLeft = [this](QPoint pixel) {
            const QPointF point = QPointF(pixel) / devicePixelRatioF();
            if (rect().contains(point.toPoint())) {
                pointerMovedTo(toPoint(point));
            }
        };
        m_hoverCell.onWheel = [this](QPoint turn, QPoint pixel) {
            const QPointF point = QPointF(pixel) / devicePixelRatioF();
            QWheelEvent wheel(point, mapToGlobal(point), {}, turn, Qt::NoButton, QGuiApplication::keyboardModifiers(),
                              Qt::NoScrollPhase, false);
            wheelEvent(&wheel);
        };
        m_environment.set(hostedTextEditingKey, true);
        setWindowTitle(QString::fromStdString(m_style.title));
        if (m_style.minimumSize.width > 0 || m_style.minimumSize.height > 0) {
            setMinimumSize(toQRect({0, 0, m_style.minimumSize.width, m_style.minimumSize.height}).size());
        }
        if (m_style.kind == WindowKind::titled && !m_style.frameAutosaveName.empty()) {
            m_frameAutosave.emplace(m_style.frameStore ? m_style.frameStore : UserDefaults::standard(),
                                    m_style.frameAutosaveName);
            m_frameSaveTimer.setSingleShot(true);
            m_frameSaveTimer.setInterval(frameSaveDelayMilliseconds);
            QObject::connect(&m_frameSaveTimer, &QTimer::timeout, this, [this] { saveFrame(); });
        }
    }

    ~Surface() override { savePendingFrame(); }

    void invalidate() { m_host.invalidate(); }
    void observe(ChangeSignal& signal) { m_host.observe(signal); }

    void setEnvironment(EnvironmentValues environment) {
        m_environment = std::move(environment);
        m_environment.set(hostedTextEditingKey, true);
        invalidate();
    }

    const LayoutTree& layoutNow() { return layoutAt({static_cast<double>(width()), static_cast<double>(height())}); }

    const LayoutTree& layoutAt(Size size) {
        const int builds = m_host.buildCount();
        const int layouts = m_host.layoutCount();
        const bool rebuilds = m_host.needsLayout() || !m_host.tree() || m_host.tree()->size() != size;
        const LayoutTree* tree = &m_host.layout(size, treeEnvironment());
        if (rebuilds && m_interaction.adoptFocus(*tree)) {
            m_host.invalidate();
            tree = &m_host.layout(size, treeEnvironment());
        }
        // An edit waits for the build that shows it; a new size only moves the editors.
        if (m_host.buildCount() != builds) {
            m_textEditors.treeRebuilt();
        }
        if (m_host.layoutCount() != layouts) {
            m_accessibility.treeChanged();
            scheduleWidgetSync();
            followPointerAfterLayout();
        }
        return *tree;
    }

    // The tree as the window shows it, for the pointer's moves: built now only when a change
    // waits for it, and otherwise neither laid out nor refreshed again at each move.
    const LayoutTree& shownTree() {
        const LayoutTree* tree = m_host.tree();
        const Size size{static_cast<double>(width()), static_cast<double>(height())};
        return tree && !m_host.needsLayout() && tree->size() == size ? *tree : layoutNow();
    }

    void showSurface() {
        if (m_frameAutosave && !m_frameRestored) {
            m_frameRestored = true;
            const QSize minimum = minimumSize();
            applyFrame(m_frameAutosave->frameToShow(
                frameRect().size(), {double(minimum.width()), double(minimum.height())}, QtScreenList().screens()));
        }
        if (m_style.kind == WindowKind::overlayPanel) {
            prepareOverlayWindow(*nativeWindow());
        }
        show();
        if (m_style.kind == WindowKind::overlayPanel) {
            raiseOverlayWindow(*nativeWindow());
        }
        m_visibility.watch(*nativeWindow());
        // An uncovered part of the window is shown from Qt's copy of its pixels.
        nativeWindow()->installEventFilter(this);
        if (const QScreen* shownOn = screen()) {
            m_clock.setRefreshRate(shownOn->refreshRate());
        }
        followVisibility();
    }

    void hideSurface() {
        savePendingFrame();
        hide();
    }

    void setFrameNow(const Rect& frame) {
        m_frameAnimation.reset();
        applyFrame(frame);
    }

    void animateFrame(const Rect& target, double seconds, TimingCurve curve, std::function<void()> completion) {
        if (seconds <= 0 || desktopReducesMotion) {
            setFrameNow(target);
            if (completion) {
                completion();
            }
            return;
        }
        m_frameAnimation = FrameAnimation{frameRect(), target, seconds, curve, std::move(completion), m_clock.now()};
        m_hoverCell.hide();
        m_frames.wake();
    }

    void runAnimationClock(FrameTick tick) {
        m_animationClock = AnimationClock{std::move(tick), m_clock.now()};
        m_hoverCell.hide();
        m_frames.wake();
    }

    Rect frameRect() const {
        const QRect rect = geometry();
        return {static_cast<double>(rect.x()), static_cast<double>(rect.y()), static_cast<double>(rect.width()),
                static_cast<double>(rect.height())};
    }

    // The window, made now if it was not yet.
    QWindow* nativeWindow() {
        winId();
        return windowHandle();
    }

    bool isAnimatingFrame() const { return m_frameAnimation.has_value(); }
    HostedTooltip& tooltip() { return m_tooltip; }
    WindowKind kind() const { return m_style.kind; }
    bool isClockRunning() const { return m_animationClock || (m_host.isAnimating() && m_frames.isRunning()); }
    const LayoutTree* tree() const { return m_host.tree(); }
    int paintCount() const { return m_paintCount; }
    std::size_t framePixelBytes() const { return m_pixels.heldBytes() + m_backdrop.heldBytes(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        const LayoutTree& tree = layoutNow();
        ++m_paintCount;
        QPainter painter(this);
        // A frame of a time-driven view repaints its rectangle: only what reaches it is drawn.
        const QRect asked = event->region().boundingRect();
        const bool whole = asked.contains(rect());
        paintTree(painter, tree, whole ? std::nullopt : std::optional<QRect>(asked));
        m_sentPastQt -= event->region();
        m_pixels.qtPainted();
        // A time-driven view keeps inside the outline: only a whole repaint can change it.
        if (m_shapeMask && whole) {
            m_shapeMask->follow(m_host.displayList(), tree.size());
        }
        m_frames.painted();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !m_sentPastQt.isEmpty()) {
            update(m_sentPastQt);
            m_sentPastQt = QRegion();
        }
        return QWidget::eventFilter(watched, event);
    }

    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        followVisibility();
    }

    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        m_hoverCell.hide();
        followVisibility();
        releaseFramePixels();
    }

    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && m_owner.onWindowStateChanged) {
            m_owner.onWindowStateChanged();
        }
    }

    void resizeEvent(QResizeEvent* event) override {
        // A frame's slide lays the tree out at the new size before it takes it; the paint lays
        // out the same views at the size the window was given otherwise.
        const Size size{double(event->size().width()), double(event->size().height())};
        if (!m_host.tree() || m_host.tree()->size() != size) {
            update();
        }
        // Kept at the window's size: a collapsed island holds none of the open one's.
        releaseFramePixels();
        QWidget::resizeEvent(event);
        notifyFrame();
    }

    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        notifyFrame();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons().testFlag(Qt::LeftButton) &&
            filterPointer(PointerEvent::Phase::moved, *event) != PointerDisposition::deliver) {
            return;
        }
        m_wheelTurned = false;
        pointerMovedTo(toPoint(event->position()));
    }

    void pointerMovedTo(Point point) {
        // A move over the same views changes nothing they show: no rebuild, no paint.
        if (m_interaction.pointerMoved(shownTree(), point)) {
            invalidate();
        }
        m_tooltip.pointerMoved(point);
        placeHoverCell(point);
    }

    // Where moves change nothing the window shows, the window system keeps them: the pointer
    // wakes the app again only once it leaves that part.
    void placeHoverCell(Point point) {
        if (!m_hoverCell.isAvailable() || m_style.kind == WindowKind::popover) {
            return;
        }
        const bool still = !m_host.needsLayout() && !m_host.isAnimating() && !m_frameAnimation && !m_animationClock &&
                           !m_wheelTurned && QGuiApplication::mouseButtons() == Qt::NoButton;
        const std::optional<Rect> cell =
            still && m_host.tree() ? m_host.tree()->hoverCell(point, childWidgetAreas()) : std::nullopt;
        const std::optional<QRect> area = cell ? cellPixels(*cell, point) : std::nullopt;
        if (area) {
            m_hoverCell.show(*area);
        } else {
            m_hoverCell.hide();
        }
    }

    // Editing widgets show their own pointer shape, which follows the moves over them.
    std::vector<Rect> childWidgetAreas() const {
        std::vector<Rect> areas;
        for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                const QRect area = child->geometry();
                areas.push_back({double(area.x()), double(area.y()), double(area.width()), double(area.height())});
            }
        }
        return areas;
    }

    // The cell's whole device pixels, a pixel inside each edge, which belongs to the views beside.
    std::optional<QRect> cellPixels(const Rect& cell, Point point) const {
        const double ratio = devicePixelRatioF();
        const int left = static_cast<int>(std::ceil(cell.x * ratio)) + 1;
        const int top = static_cast<int>(std::ceil(cell.y * ratio)) + 1;
        const int right = static_cast<int>(std::floor(cell.maxX() * ratio)) - 1;
        const int bottom = static_cast<int>(std::floor(cell.maxY() * ratio)) - 1;
        const QRect area(left, top, right - left, bottom - top);
        const QPoint pixel(static_cast<int>(std::floor(point.x * ratio)),
                           static_cast<int>(std::floor(point.y * ratio)));
        if (area.isEmpty() || !area.contains(pixel)) {
            return std::nullopt;
        }
        return area;
    }

    // A new layout may have moved the views under a pointer that moved inside the cell unheard:
    // where it is now is asked once.
    void followPointerAfterLayout() {
        if (!m_hoverCell.isShown()) {
            return;
        }
        m_hoverCell.hide();
        QTimer::singleShot(0, this, [this] {
            const QPoint at = mapFromGlobal(QCursor::pos());
            if (underMouse() && rect().contains(at) && QGuiApplication::mouseButtons() == Qt::NoButton) {
                pointerMovedTo(toPoint(QPointF(at)));
            }
        });
    }

    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::Leave: {
            m_hoverCell.hide();
            m_tooltip.hide();
            if (m_interaction.pointerMoved(layoutNow(), std::nullopt)) {
                invalidate();
            }
            break;
        }
        case QEvent::DragEnter: {
            m_hoverCell.hide();
            auto* drag = static_cast<QDragEnterEvent*>(event);
            const auto files = localFiles(drag->mimeData());
            if (files.empty()) {
                drag->ignore();
                return true;
            }
            drag->acceptProposedAction();
            if (m_owner.onDragEntered) {
                m_owner.onDragEntered(files);
            }
            return true;
        }
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            drag->acceptProposedAction();
            if (m_owner.onDragMoved) {
                m_owner.onDragMoved(toPoint(drag->position()));
            }
            return true;
        }
        case QEvent::DragLeave:
            if (m_owner.onDragExited) {
                m_owner.onDragExited();
            }
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->acceptProposedAction();
            if (m_owner.onFilesDropped) {
                m_owner.onFilesDropped(localFiles(drop->mimeData()));
            }
            return true;
        }
        case QEvent::WindowActivate:
            if (m_owner.onFocusChanged) {
                m_owner.onFocusChanged(true);
            }
            break;
        case QEvent::WindowDeactivate: {
            const InteractionState before = m_interaction.state();
            m_interaction.pointerCancelled();
            invalidateIfChanged(before);
            if (m_owner.onFocusChanged) {
                m_owner.onFocusChanged(false);
            }
            break;
        }
        default:
            break;
        }
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        m_hoverCell.hide();
        if (event->button() != Qt::LeftButton) {
            return;
        }
        if (m_style.kind == WindowKind::popover && !rect().contains(event->position().toPoint())) {
            QWidget::mousePressEvent(event); // closes the popover
            return;
        }
        m_tooltip.hide();
        if (filterPointer(PointerEvent::Phase::pressed, *event) != PointerDisposition::deliver) {
            return;
        }
        const InteractionState before = m_interaction.state();
        const Point point = toPoint(event->position());
        m_interaction.pointerPressed(layoutNow(), point);
        if (m_style.kind == WindowKind::floatingPanel && !m_owner.pointerFilter && !layoutNow().actionTarget(point)) {
            m_interaction.pointerCancelled();
            nativeWindow()->startSystemMove();
        }
        invalidateIfChanged(before);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        const PointerDisposition disposition = filterPointer(PointerEvent::Phase::released, *event);
        if (disposition == PointerDisposition::consume) {
            return;
        }
        const InteractionState before = m_interaction.state();
        const bool ran = m_interaction.pointerReleased(layoutNow(), disposition == PointerDisposition::releaseOutside
                                                                        ? outsideEveryView
                                                                        : toPoint(event->position()));
        if (ran) {
            invalidate();
        } else {
            invalidateIfChanged(before);
        }
    }

    // Widgets get the second press of a double click as this event alone: it presses as well.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        mousePressEvent(event);
        if (event->button() == Qt::LeftButton && layoutNow().tap(toPoint(event->position()), 2)) {
            invalidate();
        }
    }

    void wheelEvent(QWheelEvent* event) override {
        // A touchpad's smooth turns are moves: they reach the window only without a cell, which
        // comes back once the pointer itself moves.
        m_wheelTurned = true;
        m_hoverCell.hide();
        const QPointF turned = event->hasPixelDelta() ? QPointF(event->pixelDelta()) : event->angleDelta() / 8.0;
        const Point delta{-turned.x(), -turned.y()};
        const Point location = toPoint(event->position());
        if (m_interaction.scrollWheel(layoutNow(), location, delta.x, delta.y)) {
            invalidate();
        } else if (m_owner.onWheel) {
            m_owner.onWheel(location, delta);
        }
    }

    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        if (m_owner.onClosed) {
            m_owner.onClosed();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        const std::optional<KeyPress> press = keyPress(*event);
        if (press && (layoutNow().keyPressed(*press) || m_interaction.keyPressed(layoutNow(), *press))) {
            invalidate();
            return;
        }
        if (event->key() == Qt::Key_Escape && m_owner.onEscapePressed) {
            const InteractionState before = m_interaction.state();
            m_interaction.pointerCancelled();
            invalidateIfChanged(before);
            m_owner.onEscapePressed();
            return;
        }
        if (!press || !m_owner.onKeyPressed || !m_owner.onKeyPressed(*press)) {
            QWidget::keyPressEvent(event);
        }
    }

private:
    struct FrameAnimation {
        Rect from;
        Rect to;
        double seconds;
        TimingCurve curve;
        std::function<void()> completion;
        double startedAt = 0;
    };
    struct AnimationClock {
        FrameTick tick;
        double startedAt = 0;
    };

    // Menus of pickers and menu buttons open as real menus under them unless the app put its own presenter there.
    EnvironmentValues treeEnvironment() {
        EnvironmentValues values = m_interaction.environment(m_environment);
        if (desktopReducesMotion) {
            values.set(reduceMotionKey, true);
        }
        if (!values[menuPresenterKey]) {
            values.set(menuPresenterKey, MenuPresenter([this](const Menu& menu, const Rect& anchor) {
                           popUpMenu(*nativeWindow(), menu, anchor, [this] { invalidate(); });
                       }));
        }
        return values;
    }

    void releaseFramePixels() {
        m_pixels.releasePixels();
        m_backdrop.release();
    }

    // The views move only while they can be seen; showing the window paints, which starts them again.
    void followVisibility() { m_frames.setPaused(!isVisible() || m_visibility.isCovered()); }

    // Clears `area` (all of the window when none) and draws the tree's drawing there.
    void paintTree(QPainter& painter, const LayoutTree& tree, const std::optional<QRect>& area) {
        clear(painter, area.value_or(rect()));
        QtCanvas canvas(painter, tree.size(), 1);
        m_host.displayList().replay(canvas, area ? std::optional<Rect>(toRect(*area)) : std::nullopt);
    }

    QColor windowFill() const {
        return m_style.kind == WindowKind::titled ? QGuiApplication::palette().color(QPalette::Window)
                                                  : QColor(Qt::transparent);
    }

    void clear(QPainter& painter, const QRect& area) const {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, windowFill());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    static Rect toRect(const QRect& area) {
        return {double(area.x()), double(area.y()), double(area.width()), double(area.height())};
    }

    // A frame of time-driven views draws `areas` as paintTree does, each from the kept pixels of
    // what lies under the views there: only their commands and what follows them are drawn again.
    // Where a layer is open around them its pixels are not known apart, and all is drawn.
    void paintFrame(QPainter& painter, const LayoutTree& tree, const std::vector<QRect>& areas) {
        const DisplayList& drawing = m_host.displayList();
        const std::optional<std::size_t> split = m_host.firstTimelineCommand();
        if (!split || drawing.isInsideLayerAt(*split)) {
            QRect bounds;
            for (const QRect& area : areas) {
                bounds |= area;
            }
            paintTree(painter, tree, bounds);
            return;
        }
        const FrameBackdrop::Key key{m_host.drawingCount(), *split, size(), m_pixels.format(), windowFill().rgba()};
        for (const QRect& area : areas) {
            // Each area is drawn whole on its own: what reaches two of them is drawn once in each.
            painter.save();
            painter.setClipRect(area, Qt::IntersectClip);
            m_backdrop.draw(painter, key, area, [&](QPainter& backdrop, const QRect& missing) {
                clear(backdrop, missing);
                QtCanvas canvas(backdrop, tree.size(), 1);
                drawing.replayBefore(canvas, toRect(missing), *split);
            });
            {
                QtCanvas canvas(painter, tree.size(), 1);
                drawing.replayFrom(canvas, toRect(area), *split);
            }
            painter.restore();
        }
    }

    // The frames of time-driven views go to the window straight from the app's own pixels where
    // they can: no widget over them, and the tree as the frame finds it needs no new build. A
    // frame of all of the window (an animation) goes through Qt, which cuts the outline after it.
    void repaintFrame(const std::vector<Rect>& rects) {
        if (rects.empty() || !presentFrame(rects)) {
            repaintAreas(rects);
        }
    }

    bool presentFrame(const std::vector<Rect>& rects) {
        if (!isVisible() || m_host.needsLayout()) {
            return false;
        }
        std::vector<QRect> areas;
        const QRect children = childrenRect();
        for (const Rect& rect : rects) {
            const QRect area =
                QRectF(rect.x, rect.y, rect.width, rect.height).toAlignedRect().intersected(this->rect());
            if (area.intersects(children) || area == this->rect()) {
                return false;
            }
            areas.push_back(area);
        }
        const int layouts = m_host.layoutCount();
        const LayoutTree& tree = layoutNow();
        if (m_host.layoutCount() != layouts) {
            return false;
        }
        if (!m_pixels.present(areas, [&](QPainter& painter) { paintFrame(painter, tree, areas); })) {
            return false;
        }
        ++m_paintCount;
        for (const QRect& area : areas) {
            m_sentPastQt += area;
        }
        m_frames.painted();
        return true;
    }

    void repaintAreas(const std::vector<Rect>& rects) {
        if (rects.empty()) {
            update();
            return;
        }
        for (const Rect& rect : rects) {
            update(QRectF(rect.x, rect.y, rect.width, rect.height).toAlignedRect());
        }
    }

    // A tree built again repaints where its drawing changed, found by laying it out ahead of
    // the paint: a progress bar that grew repaints the bar, not the window. All of the window
    // while hidden, while an animation runs, or where the changes cannot be placed.
    void scheduleChangedRepaint() {
        if (m_changedRepaintScheduled) {
            return;
        }
        m_changedRepaintScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_changedRepaintScheduled = false;
            repaintChanged();
        });
    }

    void repaintChanged() {
        if (!isVisible()) {
            update();
            return;
        }
        const LayoutTree& tree = layoutNow();
        const DisplayList& drawing = m_host.displayList();
        const std::optional<std::vector<Rect>>& areas = m_host.changedAreas();
        const std::optional<double> next = m_host.nextChange();
        if (!areas || (next && *next <= m_host.now())) {
            update();
            return;
        }
        for (const Rect& area : *areas) {
            update(QRectF(area.x, area.y, area.width, area.height).toAlignedRect());
        }
        // A repaint of part of the window leaves the outline as it is: it follows here.
        if (m_shapeMask) {
            m_shapeMask->follow(drawing, tree.size());
        }
        if (areas->empty()) {
            m_frames.painted();
        }
    }

    void invalidateIfChanged(const InteractionState& before) {
        const InteractionState& after = m_interaction.state();
        if (before.pressed != after.pressed || before.hovered != after.hovered ||
            before.scrollOffsets != after.scrollOffsets || before.focused != after.focused) {
            invalidate();
        }
    }

    // The cut follows the new size at once instead of after the paint a frame later, and goes
    // out on the side that never shows a cut larger than the window: after a growing window
    // has grown, before a shrinking one shrinks. The tree laid out for it is the one the paint
    // draws.
    void applyFrame(const Rect& frame) {
        const QRect geometry = toQRect(frame);
        const QSize size = geometry.size().boundedTo(maximumSize()).expandedTo(minimumSize());
        if (!m_shapeMask || !isVisible() || size == this->size()) {
            setGeometry(geometry);
            return;
        }
        const bool grows = size.width() >= width() && size.height() >= height();
        if (grows) {
            setGeometry(geometry);
        }
        const LayoutTree& tree = layoutAt({double(size.width()), double(size.height())});
        m_shapeMask->follow(m_host.displayList(), tree.size());
        if (!grows) {
            setGeometry(geometry);
        }
    }

    // Editing widgets and presented windows follow the tree outside painting, once per
    // rebuild, against the newest tree. The sync builds only for a change still waiting, so it
    // never schedules itself again on its own.
    void scheduleWidgetSync() {
        if (m_widgetSyncScheduled) {
            return;
        }
        m_widgetSyncScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_widgetSyncScheduled = false;
            const LayoutTree* tree = m_host.needsLayout() ? &layoutNow() : m_host.tree();
            if (tree != nullptr) {
                m_textEditors.sync(*tree);
                m_presentations.sync(*tree);
                m_accessibility.treeRebuilt();
            }
        });
    }

    // The window system may not have reported the last move yet: save what the window has now.
    void savePendingFrame() {
        if (m_frameAutosave && m_frameRestored && (m_frameSaveTimer.isActive() || isVisible())) {
            m_frameSaveTimer.stop();
            saveFrame();
        }
    }

    void saveFrame() { static_cast<void>(m_frameAutosave->save(frameRect())); }

    PointerDisposition filterPointer(PointerEvent::Phase phase, const QMouseEvent& event) {
        if (!m_owner.pointerFilter) {
            return PointerDisposition::deliver;
        }
        const Point point = toPoint(event.position());
        const LayoutTree& tree = layoutNow();
        const bool tracksDrags = phase == PointerEvent::Phase::pressed && (static_cast<bool>(tree.dragTarget(point)) ||
                                                                           static_cast<bool>(tree.scrollTarget(point)));
        return m_owner.pointerFilter({phase, point, toPoint(event.globalPosition()), tracksDrags});
    }

    void notifyFrame() {
        if (m_frameAutosave && m_frameRestored && isVisible()) {
            m_frameSaveTimer.start();
        }
        if (m_owner.onFrameChanged) {
            m_owner.onFrameChanged(frameRect());
        }
    }

    // The window's own motion on the frame clock: its frame sliding, the app's animation clock.
    bool advanceMotion(double now) {
        if (m_frameAnimation) {
            const double fraction = (now - m_frameAnimation->startedAt) / m_frameAnimation->seconds;
            if (fraction >= 1) {
                auto completion = std::move(m_frameAnimation->completion);
                const Rect target = m_frameAnimation->to;
                m_frameAnimation.reset();
                applyFrame(target);
                if (completion) {
                    completion();
                }
            } else {
                applyFrame(interpolate(m_frameAnimation->from, m_frameAnimation->to,
                                       m_frameAnimation->curve.progress(fraction)));
            }
        }
        if (m_animationClock) {
            if (!m_animationClock->tick(now - m_animationClock->startedAt)) {
                m_animationClock.reset();
            }
            invalidate();
        }
        return m_frameAnimation || m_animationClock;
    }

    HostingWindow& m_owner;
    WindowStyle m_style;
    EnvironmentValues m_environment;
    Interaction m_interaction;
    QtMainQueue m_mainQueue;
    QtFrameClock m_clock;
    ViewHost m_host;
    FrameLoop m_frames;
    X11WindowVisibility m_visibility;
    HostedTooltip m_tooltip;
    X11HoverCell m_hoverCell{*this};
    bool m_wheelTurned = false;
    int m_paintCount = 0;
    std::optional<FrameAnimation> m_frameAnimation;
    std::optional<AnimationClock> m_animationClock;
    QtTextEditors m_textEditors{*this};
    QtPresentations m_presentations{m_owner};
    bool m_widgetSyncScheduled = false;
    bool m_changedRepaintScheduled = false;
    std::optional<WindowFrameAutosave> m_frameAutosave;
    bool m_frameRestored = false;
    QTimer m_frameSaveTimer;
    // Transparent windows cut their shape while no compositor blends their corners.
    std::unique_ptr<WindowShapeMask> m_shapeMask;
    WindowPixelBuffer m_pixels{*this};
    FrameBackdrop m_backdrop;
    // Sent by m_pixels since Qt last painted there: Qt's copy of those pixels is out of date.
    QRegion m_sentPastQt;
    HostedAccessibility m_accessibility{*this, [this]() -> const LayoutTree& { return layoutNow(); },
                                        [this] { invalidate(); }};
};

HostingWindow::HostingWindow(WindowStyle style, Builder builder)
    : m_surface(std::make_unique<Surface>(*this, std::move(style), std::move(builder))) {
    liveWindows().push_back(this);
}

HostingWindow::~HostingWindow() {
    std::erase(liveWindows(), this);
}

std::vector<HostingWindow*> HostingWindow::all() {
    return liveWindows();
}

void HostingWindow::setReducesMotion(bool reduces) {
    if (desktopReducesMotion == reduces) {
        return;
    }
    desktopReducesMotion = reduces;
    for (HostingWindow* window : liveWindows()) {
        window->invalidate();
    }
}

bool HostingWindow::reducesMotion() {
    return desktopReducesMotion;
}

Subscription HostingWindow::followMotionPreference(MotionPreference& preference) {
    setReducesMotion(preference.reducesMotion());
    return preference.changed().subscribe([&preference] { setReducesMotion(preference.reducesMotion()); });
}

WindowKind HostingWindow::kind() const {
    return m_surface->kind();
}

void HostingWindow::setDrawsOwnTitleBar(bool drawsOwn) {
    if (kind() == WindowKind::titled) {
        m_surface->setWindowFlag(Qt::FramelessWindowHint, drawsOwn);
    }
}

bool HostingWindow::isMinimized() const {
    return m_surface->windowState().testFlag(Qt::WindowMinimized);
}

bool HostingWindow::isZoomed() const {
    return m_surface->windowState().testFlag(Qt::WindowMaximized);
}

bool HostingWindow::isFullScreen() const {
    return m_surface->windowState().testFlag(Qt::WindowFullScreen);
}

void HostingWindow::minimize() {
    m_surface->setWindowState(m_surface->windowState() | Qt::WindowMinimized);
}

void HostingWindow::restore() {
    m_surface->setWindowState(m_surface->windowState() & ~Qt::WindowMinimized);
}

void HostingWindow::toggleZoom() {
    m_surface->setWindowState(m_surface->windowState() ^ Qt::WindowMaximized);
}

void HostingWindow::raise() {
    if (!m_surface->isVisible()) {
        m_surface->showSurface();
    }
    m_surface->raise();
    m_surface->activateWindow();
}

bool HostingWindow::startMove() {
    return m_surface->nativeWindow()->startSystemMove();
}

void HostingWindow::invalidate() {
    m_surface->invalidate();
}

void HostingWindow::observe(ChangeSignal& signal) {
    m_surface->observe(signal);
}

void HostingWindow::setEnvironment(EnvironmentValues environment) {
    m_surface->setEnvironment(std::move(environment));
}

void HostingWindow::show() {
    m_surface->showSurface();
}

void HostingWindow::hide() {
    m_surface->tooltip().hide();
    m_surface->hideSurface();
}

void HostingWindow::setTooltipDelay(double seconds) {
    m_surface->tooltip().setDelay(seconds);
}

std::optional<std::string> HostingWindow::shownTooltip() const {
    return m_surface->tooltip().shownText();
}

bool HostingWindow::isVisible() const {
    return m_surface->isVisible();
}

void HostingWindow::activate() {
    // On the window itself: changing a widget's flags would hide it.
    QWindow* window = m_surface->nativeWindow();
    window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    window->requestActivate();
}

void HostingWindow::declineFocus() {
    m_surface->nativeWindow()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

Rect HostingWindow::frame() const {
    return m_surface->frameRect();
}

void HostingWindow::setFrame(const Rect& frame) {
    m_surface->setFrameNow(frame);
}

void HostingWindow::setSizeLimits(Size minimum, Size maximum) {
    m_surface->setMinimumSize(toQRect({0, 0, minimum.width, minimum.height}).size());
    m_surface->setMaximumSize(toQRect({0, 0, maximum.width, maximum.height}).size());
}

void HostingWindow::animateFrame(const Rect& target, double seconds, TimingCurve curve,
                                 std::function<void()> completion) {
    m_surface->animateFrame(target, seconds, curve, std::move(completion));
}

bool HostingWindow::isAnimatingFrame() const {
    return m_surface->isAnimatingFrame();
}

void HostingWindow::runAnimationClock(FrameTick tick) {
    m_surface->runAnimationClock(std::move(tick));
}

bool HostingWindow::isAnimationClockRunning() const {
    return m_surface->isClockRunning();
}

const LayoutTree* HostingWindow::currentLayout() const {
    return m_surface->tree();
}

const LayoutTree& HostingWindow::layoutNow() {
    return m_surface->layoutNow();
}

int HostingWindow::paintCount() const {
    return m_surface->paintCount();
}

std::size_t HostingWindow::framePixelBytes() const {
    return m_surface->framePixelBytes();
}

void HostingWindow::dragFilesOut(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) {
        return;
    }
    QList<QUrl> urls;
    for (const auto& file : files) {
        urls.push_back(fileUrl(file));
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    auto* drag = new QDrag(m_surface.get());
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    drag->deleteLater();
}

QWindow* HostingWindow::qtWindow() const {
    return m_surface->nativeWindow();
}

QWidget* HostingWindow::qtWidget() const {
    return m_surface.get();
}

} // namespace platform::ui
