#include "Platform/UI/State/ViewHost.hpp"

#include "Platform/UI/Animation/Timeline.hpp"
#include "Platform/UI/State/RebuildScheduler.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform::ui {

namespace {

// Room around a time-driven view's rectangle for antialiased edges that reach past it.
constexpr double antialiasingMargin = 2;
// How late, as a share of the time its content was shown for, a view's change may be drawn.
constexpr double lateShareOfShownTime = 0.1;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isDue(const Element& element, double now) {
    const auto& dependence = element.timeline;
    return dependence && dependence->changesAt && now + timelineTolerance >= *dependence->changesAt &&
           now > dependence->shownAt;
}

} // namespace

ViewHost::ViewHost(Builder builder, MainQueue& mainQueue, const TextSystem& textSystem, Clock clock)
    : m_builder(std::move(builder)), m_textSystem(textSystem),
      m_scheduler(std::make_shared<RebuildScheduler>(
          mainQueue, [this](std::optional<Animation> animation) { markForRebuild(std::move(animation)); })),
      m_store(std::make_shared<StateStore>(m_scheduler)), m_clock(clock ? std::move(clock) : Clock(steadySeconds)) {}

ViewHost::~ViewHost() {
    m_subscriptions.clear();
    // Posted rebuilds find the scheduler gone.
    m_scheduler.reset();
}

void ViewHost::invalidate() {
    markForRebuild(currentTransactionAnimation());
}

void ViewHost::markForRebuild(std::optional<Animation> animation) {
    if (animation) {
        m_transaction = std::move(animation);
    }
    m_needsBuild = true;
    if (onNeedsLayout) {
        onNeedsLayout();
    }
}

void ViewHost::observe(ChangeSignal& signal) {
    m_subscriptions.push_back(signal.subscribe([scheduler = std::weak_ptr<RebuildScheduler>(m_scheduler)] {
        if (const auto locked = scheduler.lock()) {
            locked->schedule();
        }
    }));
}

const LayoutTree& ViewHost::layout(Size size, const EnvironmentValues& environment) {
    const double now = m_clock();
    m_laidOutAt = now;
    if (m_needsBuild || !m_tree) {
        rebuild(size, environment, now);
        return *m_tree;
    }
    if (m_tree->size() != size) {
        resize(size, environment, now);
        return *m_tree;
    }
    if (m_animator.isAnimating()) {
        m_animator.present(*m_tree, now);
        dropDisplayList();
    }
    if (!refreshTimelines(now)) {
        // A time-driven view changed size: the tree around it is laid out again, and all of it
        // is painted, whatever part of the window was asked for.
        rebuild(size, environment, now);
        if (onNeedsLayout) {
            onNeedsLayout();
        }
    }
    return *m_tree;
}

void ViewHost::rebuild(Size size, const EnvironmentValues& environment, double now) {
    m_needsBuild = false;
    ++m_buildCount;
    ++m_layoutCount;
    EnvironmentValues values = environment;
    values.set(stateStoreKey, m_store);
    values.set(frameTimeKey, now);
    m_store->beginPass();
    auto tree = std::make_unique<LayoutTree>(platform::ui::layout(m_builder(), size, m_textSystem, values));
    m_timelines.clear();
    dropDisplayList();
    collectTimelines(tree->rootElement());
    m_animator.update(m_tree.get(), *tree, std::exchange(m_transaction, std::nullopt), now);
    m_tree = std::move(tree);
    m_store->endPass();
    refreshTimelines(now);
}

void ViewHost::resize(Size size, const EnvironmentValues& environment, double now) {
    ++m_layoutCount;
    m_tree->resize(size, m_textSystem);
    m_timelines.clear();
    dropDisplayList();
    collectTimelines(m_tree->rootElement());
    // The same views at new frames: nothing was inserted or removed, and the frames jump as a
    // build's would.
    m_animator.update(nullptr, *m_tree, std::nullopt, now);
    // Views a reader built for the new size appear; the rest were kept as they were.
    m_store->endPass();
    if (!refreshTimelines(now)) {
        rebuild(size, environment, now);
    }
}

void ViewHost::collectTimelines(Element& element) {
    if (dynamic_cast<const TimelineNode*>(element.node.get())) {
        m_timelines.push_back({&element, element.frame});
        return;
    }
    for (const auto& child : element.children) {
        collectTimelines(*child);
    }
}

bool ViewHost::refreshTimelines(double now) {
    for (TimelineSlot& slot : m_timelines) {
        Element& element = *slot.element;
        const bool due = isDue(element, now);
        if (!due && element.frame == slot.placed) {
            continue;
        }
        // Moved but not due: the same content, at its new place.
        const double at = due ? now : element.timeline->shownAt;
        if (!static_cast<const TimelineNode&>(*element.node).refresh(element, at, m_textSystem)) {
            m_reflowingTimelines.insert(element.identity);
            return false;
        }
        if (element.frame != slot.placed) {
            dropDisplayList();
        }
        slot.placed = element.frame;
        patchDisplayList(slot);
    }
    return true;
}

void ViewHost::dropDisplayList() {
    if (m_displayList) {
        m_droppedDisplayList = std::move(m_displayList);
        m_displayList.reset();
    }
}

void ViewHost::patchDisplayList(TimelineSlot& slot) {
    if (!m_displayList || !slot.commands) {
        return;
    }
    DisplayListBuilder builder;
    builder.drawElement(*slot.element);
    DisplayList commands = builder.take();
    const auto [first, end] = *slot.commands;
    const std::size_t drawn = commands.size();
    m_displayList->replace(first, end, std::move(commands));
    // Views drawn after this one move along by the difference.
    for (TimelineSlot& other : m_timelines) {
        if (&other != &slot && other.commands && other.commands->first >= end) {
            other.commands->first = other.commands->first + first + drawn - end;
            other.commands->second = other.commands->second + first + drawn - end;
        }
    }
    slot.commands = std::pair(first, first + drawn);
}

const DisplayList& ViewHost::displayList() {
    if (!m_displayList && m_tree) {
        DisplayListBuilder builder(&m_tree->departing());
        for (const TimelineSlot& slot : m_timelines) {
            builder.recordRangeOf(*slot.element);
        }
        builder.drawElement(m_tree->rootElement());
        for (TimelineSlot& slot : m_timelines) {
            slot.commands = builder.rangeOf(*slot.element);
        }
        m_displayList = builder.take();
        ++m_drawingCount;
        m_changedAreas = m_droppedDisplayList && m_displayListSize == m_tree->size()
                             ? m_displayList->changedAreas(*m_droppedDisplayList)
                             : std::nullopt;
        m_droppedDisplayList.reset();
        m_displayListSize = m_tree->size();
    }
    static const DisplayList empty;
    return m_displayList ? *m_displayList : empty;
}

std::optional<double> ViewHost::nextChange() const {
    if (m_animator.isAnimating()) {
        return m_laidOutAt;
    }
    // A view may change late by a share of the time its content was shown for, so that one
    // changing seldom (a clock's text) waits for the next frame of one changing often (a moving
    // symbol) and the two are drawn on one frame: the latest change keeping every view within it.
    std::optional<double> latestAllowed;
    for (const TimelineSlot& slot : m_timelines) {
        const TimeDependence& dependence = *slot.element->timeline;
        if (dependence.changesAt) {
            const double shownFor = std::max(0.0, *dependence.changesAt - dependence.shownAt);
            const double allowed = *dependence.changesAt + lateShareOfShownTime * shownFor;
            latestAllowed = latestAllowed ? std::min(*latestAllowed, allowed) : allowed;
        }
    }
    std::optional<double> next;
    for (const TimelineSlot& slot : m_timelines) {
        const auto& changesAt = slot.element->timeline->changesAt;
        if (changesAt && *changesAt <= *latestAllowed && (!next || *changesAt > *next)) {
            next = changesAt;
        }
    }
    return next;
}

std::optional<std::size_t> ViewHost::firstTimelineCommand() const {
    std::optional<std::size_t> first;
    for (const TimelineSlot& slot : m_timelines) {
        if (slot.commands && (!first || slot.commands->first < *first)) {
            first = slot.commands->first;
        }
    }
    return first;
}

std::vector<Rect> ViewHost::changedRects(double now) const {
    if (!m_tree) {
        return {};
    }
    const Rect whole{0, 0, m_tree->size().width, m_tree->size().height};
    if (m_animator.isAnimating()) {
        return {whole};
    }
    std::vector<Rect> rects;
    for (const TimelineSlot& slot : m_timelines) {
        if (isDue(*slot.element, now) && m_reflowingTimelines.contains(slot.element->identity)) {
            return {whole};
        }
        if (isDue(*slot.element, now)) {
            const Rect drawn = slot.element->frame.united(subtreeBounds(*slot.element));
            rects.push_back(drawn.insetBy(-antialiasingMargin, -antialiasingMargin));
        }
    }
    return rects;
}

} // namespace platform::ui
