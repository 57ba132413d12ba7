#pragma once

#include "Platform/Core/Geometry/Geometry.hpp"
#include "Platform/UI/Views/View.hpp"

#include <functional>
#include <memory>

namespace dovu {

// The tear-off gesture: a press in the region, a drag out of the window (its frame grown by 4
// points, once the pointer is 8 points from the press) and a release there. A completed tear-off
// reports outside (on leaving), inside (at the release), then the drop point.
class DovuTearOffTracker {
public:
    std::function<void(bool outside)> onTearOffStateChanged;
    std::function<void(platform::Point screenPoint)> onTearOffDropped;

    void pressed(platform::Point screenPoint);
    void dragged(platform::Point screenPoint, const platform::Rect& windowFrame);
    void released(platform::Point screenPoint);

    bool isTracking() const { return m_isTracking; }
    bool isOutsideHost() const { return m_isOutsideHost; }

    static constexpr double startDistance = 8;
    static constexpr double windowMargin = 4;

private:
    void cleanup();

    bool m_isTracking = false;
    bool m_isOutsideHost = false;
    platform::Point m_startScreenPoint;
};

// A region that starts the tear-off gesture. The host tells it where the pointer is on screen
// and where its window is, since views only see their own coordinates.
struct DovuTearOffDragRegion {
    std::function<void(bool outside)> onTearOffStateChanged;
    std::function<void(platform::Point screenPoint)> onTearOffDropped;
    std::function<platform::Point()> screenPointer;
    std::function<platform::Rect()> windowFrame;
    // Kept across rebuilds by the host that owns this value.
    std::shared_ptr<DovuTearOffTracker> tracker = std::make_shared<DovuTearOffTracker>();

    platform::ui::View body() const;
};

} // namespace dovu
