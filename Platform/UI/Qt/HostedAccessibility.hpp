#pragma once

#include "Platform/UI/Events/Accessibility.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace platform::ui {

class HostedElementAccessible;
class LayoutTree;

// Shows the controls of a window's view tree to Qt's accessibility, and so to assistive tools
// over AT-SPI: the window's interface has one child per accessibility element (with its role,
// label, value, checked state, focus and place; sliders can be set, buttons pressed), then the
// window's editing widgets. `currentTree` gives the tree as it is now; `afterAction` runs after
// a tool pressed or set a control. Main thread only.
class HostedAccessibility {
public:
    HostedAccessibility(QWidget& window, std::function<const LayoutTree&()> currentTree,
                        std::function<void()> afterAction);
    ~HostedAccessibility();
    HostedAccessibility(const HostedAccessibility&) = delete;
    HostedAccessibility& operator=(const HostedAccessibility&) = delete;

    // The tree is being rebuilt: what tools read from now on is listed afresh. Costs a flag.
    void treeChanged();
    // The tree was rebuilt, told outside painting. While an assistive tool listens it is told
    // what changed since it was last told (focus, values, checked states, labels, controls
    // coming and going); while none does this costs nothing.
    void treeRebuilt();

    QWidget& window() const { return m_window; }
    // The element interfaces of the current tree, in tree order; a change not yet built is
    // built first, so a tool never reads a control as it was before it was pressed or set.
    const std::vector<HostedElementAccessible*>& elements();
    // Runs the default action, or sets the value, of the element with this identity in the
    // current tree; false when it is gone or cannot do that.
    bool press(std::uint64_t identity);
    bool setValue(std::uint64_t identity, double value);

private:
    // Lists the current tree, keeping each element's interface while its node is there; answers
    // the interfaces of the elements that went, by identity, still registered to be announced.
    std::map<std::uint64_t, unsigned> relist();
    void keepUntilAnnounced(const std::map<std::uint64_t, unsigned>& gone);
    void forget(const std::map<std::uint64_t, unsigned>& gone);
    void announce(const AccessibilityChanges& changes, const std::map<std::uint64_t, unsigned>& gone);
    HostedElementAccessible* elementWith(std::uint64_t identity) const;
    template <typename Use>
    bool withCurrentElement(std::uint64_t identity, Use use);

    QWidget& m_window;
    std::function<const LayoutTree&()> m_currentTree;
    std::function<void()> m_afterAction;
    // What assistive tools were last shown; stale after a rebuild until listed again.
    std::vector<AccessibilityElement> m_listed;
    // What listening tools were last told, and the interfaces of elements that went since.
    std::vector<AccessibilityElement> m_announced;
    std::map<std::uint64_t, unsigned> m_gone;
    std::vector<HostedElementAccessible*> m_ordered;
    std::map<std::uint64_t, unsigned> m_interfaces;
    bool m_stale = true;
};

} // namespace platform::ui
