#pragma once

#include "DovuNotchApp/Controllers/NotchOverlayModel.hpp"
#include "DovuNotchApp/Controllers/NotchOverlayPanel.hpp"
#include "DovuNotchApp/Controllers/NotchPointerMonitor.hpp"
#include "DovuNotchCore/Engine/NotchGeometryCalculator.hpp"
#include "Platform/Core/Time/Scheduler.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace overlay_fakes {

// A panel that jumps to every frame at once; an animation only counts as one. A window
// manager may keep it shifted from every frame it asks for.
class FakeOverlayPanel final : public notch::NotchOverlayPanel {
public:
    explicit FakeOverlayPanel(platform::Rect frame) : currentFrame(frame) {}

    bool isVisible() const override { return visible; }
    platform::Rect frame() const override { return currentFrame; }
    platform::Rect placedFrame() const override {
        if (centredOn) {
            const double width = std::max(currentFrame.width, keptMinimum.width);
            const double height = std::max(currentFrame.height, keptMinimum.height);
            return {centredOn->midX() - width / 2, centredOn->midY() - height / 2, width, height};
        }
        return {currentFrame.x + placement.x, currentFrame.y + placement.y, currentFrame.width, currentFrame.height};
    }
    void setFrame(const platform::Rect& frame) override {
        const platform::Rect before = placedFrame();
        currentFrame = frame;
        ++frameWrites;
        if (!reportsOnlyMoves || placedFrame() != before) {
            reportPlacement();
        }
    }
    void setSizeLimits(platform::Size minimum, platform::Size maximum) override {
        minimumSize = minimum;
        maximumSize = maximum;
        ++limitWrites;
    }
    void animateFrame(const platform::Rect& target, double seconds, platform::ui::TimingCurve curve) override {
        currentFrame = target;
        ++animations;
        lastAnimationSeconds = seconds;
        lastCurve = curve;
        reportPlacement();
    }
    // The window manager moves the panel by `shift` from every frame it asks for, from now on.
    void placeShiftedBy(platform::Point shift) {
        placement = shift;
        reportPlacement();
    }
    // A window manager that keeps the panel where it is says nothing of a frame asked for again.
    bool reportsOnlyMoves = false;
    // The window manager grows every frame to `minimum` and centres it on `screen`, from now on.
    void placeCentredOn(const platform::Rect& screen, platform::Size minimum) {
        centredOn = screen;
        keptMinimum = minimum;
        reportPlacement();
    }
    void reportPlacement() {
        if (onPlaced) {
            onPlaced();
        }
    }
    void orderFront() override { visible = true; }
    void orderOut() override { visible = false; }
    void makeKeyAndOrderFront() override {
        visible = true;
        ++keyRequests;
        takesFocus = true;
    }
    void resignFocus() override { takesFocus = false; }
    notch::NotchInteractiveContainerView& containerView() override { return container; }

    bool visible = false;
    platform::Rect currentFrame;
    platform::Point placement{0, 0};
    std::optional<platform::Rect> centredOn;
    platform::Size keptMinimum;
    platform::Size minimumSize;
    platform::Size maximumSize;
    int frameWrites = 0;
    int limitWrites = 0;
    int animations = 0;
    int keyRequests = 0;
    // Made key and not resigned since.
    bool takesFocus = false;
    double lastAnimationSeconds = 0;
    platform::ui::TimingCurve lastCurve;
    notch::NotchInteractiveContainerView container;
};

class FakePointer final : public notch::NotchPointerMonitor {
public:
    platform::Point location() const override {
        ++locationReads;
        return where;
    }
    void start(Moved moved, std::function<void()> pressed) override {
        onMoved = std::move(moved);
        onPressed = std::move(pressed);
        ++starts;
    }
    void stop() override {
        onMoved = nullptr;
        onPressed = nullptr;
    }
    void setWatchesPresses(bool watches) override { watchesPresses = watches; }
    void setMotionPause(std::chrono::milliseconds pause) override { motionPause = pause; }
    void setIgnoresMotion(bool ignores) override { ignoresMotion = ignores; }

    // A move `age` ago; reported at once unless ignored, as the real monitors do.
    void moveTo(platform::Point point, std::chrono::milliseconds age = std::chrono::milliseconds(0)) {
        where = point;
        if (onMoved && !ignoresMotion) {
            onMoved(age);
        }
    }
    // Reported only while watched, as the real monitors do.
    void pressAt(platform::Point point) {
        where = point;
        if (onPressed && watchesPresses) {
            onPressed();
        }
    }

    platform::Point where{5, 900};
    int starts = 0;
    // Each read is a round trip to the window system.
    mutable int locationReads = 0;
    bool watchesPresses = false;
    bool ignoresMotion = false;
    std::optional<std::chrono::milliseconds> motionPause;
    Moved onMoved;
    std::function<void()> onPressed;
};

// The view model's part in the overlay: the real state machine, the hover delay asked of the
// pointer check, and the geometry of one screen.
class FakeOverlayModel final : public notch::NotchOverlayModel {
public:
    using Event = notch::NotchStateMachine::Event;

    FakeOverlayModel(platform::Scheduler& timers, notch::NotchScreenInput screen)
        : currentGeometry(notch::NotchGeometryCalculator::calculate(screen, notch::NotchSettings{})), m_timers(timers) {
    }

    bool isHidden() const override { return hiddenOverride || machine.isHidden(); }
    bool isEnabled() const override { return machine.enabled(); }
    notch::NotchDisplayGeometry geometry() const override { return currentGeometry; }
    notch::NotchVisualState visualState() const override { return machine.visualState(); }
    bool isPinnedOpen() const override { return machine.isPinnedOpen(); }
    bool isClickOpened() const override { return machine.isClickOpened(); }
    bool isSearchActive() const override { return searchActive; }

    void applyStateEvent(const Event& event) override { applyPointerEvent(event, m_timers.now()); }
    void applyPointerEvent(const Event& event, platform::SystemTime occurredAt) override {
        events.push_back(event.kind);
        const auto transition = machine.send(event);
        if (transition.shouldCancelHoverExpand) {
            m_hoverDelay.reset();
        }
        if (transition.shouldScheduleHoverExpand) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(m_timers.now() - occurredAt);
            m_hoverDelay = m_timers.schedule(hoverDelay - waited, [this] {
                const bool inside = !isPointerInsideIsland || isPointerInsideIsland();
                applyStateEvent(inside ? Event::hoverDelayElapsed() : Event::hoverExited());
            });
        }
        if (onStateOrGeometryChanged) {
            onStateOrGeometryChanged();
        }
    }
    void endSearch() override { searchActive = false; }
    void addShelfFiles(const std::vector<std::filesystem::path>& files) override { shelfFiles = files; }
    void selectTab(notch::NotchTab tab) override { selectedTab = tab; }

    // The events sent since the last call.
    std::vector<Event::Kind> takeEvents() { return std::exchange(events, {}); }

    static constexpr std::chrono::milliseconds hoverDelay{220};
    notch::NotchStateMachine machine{true, true, true};
    notch::NotchDisplayGeometry currentGeometry;
    bool hiddenOverride = false;
    bool searchActive = false;
    std::vector<Event::Kind> events;
    std::vector<std::filesystem::path> shelfFiles;
    std::optional<notch::NotchTab> selectedTab;
    std::function<void()> onStateOrGeometryChanged;
    std::function<bool()> isPointerInsideIsland;

private:
    platform::Scheduler& m_timers;
    std::optional<platform::Subscription> m_hoverDelay;
};

// A 1920 x 1080 screen without a camera housing.
inline notch::NotchScreenInput plainScreen() {
    return {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, std::nullopt, std::nullopt, 0};
}

// A 1512 x 982 screen with a housing 180 points wide and 32 high.
inline notch::NotchScreenInput notchedScreen() {
    return {{0, 0, 1512, 982}, {0, 32, 1512, 950}, platform::Rect{0, 0, 666, 32}, platform::Rect{846, 0, 666, 32}, 32};
}

} // namespace overlay_fakes
