#include "Platform/UI/Qt/HostedAccessibility.hpp"

#include "Platform/UI/Layout/LayoutTree.hpp"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

namespace platform::ui {

namespace {

// Windows that expose their trees; written and read on the UI thread only.
std::map<QObject*, HostedAccessibility*>& hostedWindows() {
    static std::map<QObject*, HostedAccessibility*> registered;
    return registered;
}

HostedAccessibility* hostedWindow(QObject* object) {
    const auto found = hostedWindows().find(object);
    return found == hostedWindows().end() ? nullptr : found->second;
}

QAccessible::Role qtRole(AccessibilityRole role) {
    switch (role) {
    case AccessibilityRole::button:
        return QAccessible::Button;
    case AccessibilityRole::link:
        return QAccessible::Link;
    case AccessibilityRole::popUpButton:
        return QAccessible::ButtonMenu;
    case AccessibilityRole::checkBox:
        return QAccessible::CheckBox;
    case AccessibilityRole::radioButton:
        return QAccessible::RadioButton;
    case AccessibilityRole::slider:
        return QAccessible::Slider;
    case AccessibilityRole::staticText:
        return QAccessible::StaticText;
    case AccessibilityRole::image:
        return QAccessible::Graphic;
    }
    return QAccessible::Button;
}

QRect globalRect(const QWidget& window, const Rect& frame) {
    const QPoint origin =
        window.mapToGlobal(QPoint(static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y))));
    return {origin, QSize(static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)))};
}

// The editing widgets over the drawn tree (text fields), which Qt describes itself.
std::vector<QAccessibleInterface*> editingWidgets(const QWidget& window) {
    std::vector<QAccessibleInterface*> found;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isVisible()) {
            if (QAccessibleInterface* described = QAccessible::queryAccessibleInterface(child)) {
                found.push_back(described);
            }
        }
    }
    return found;
}

} // namespace

// One accessibility element of the tree, as last listed; it holds no pointer into the tree.
class HostedElementAccessible final : public QAccessibleInterface,
                                      public QAccessibleActionInterface,
                                      public QAccessibleValueInterface {
public:
    HostedElementAccessible(HostedAccessibility& owner, AccessibilityElement element)
        : m_owner(owner), m_element(std::move(element)) {}

    void update(AccessibilityElement element) { m_element = std::move(element); }
    // The number a tool just set, read back as set before the tree is rebuilt with it.
    void showValue(double value) {
        if (m_element.adjustment) {
            m_element.adjustment->value = value;
        }
    }
    const AccessibilityElement& element() const { return m_element; }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner.window().windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&m_owner.window()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return QString::fromStdString(m_element.label);
        case QAccessible::Description:
            return QString::fromStdString(m_element.help);
        case QAccessible::Value:
            return QString::fromStdString(m_element.value);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return globalRect(m_owner.window(), m_element.frame); }
    QAccessible::Role role() const override { return qtRole(m_element.role); }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (m_element.checked) {
            state.checkable = true;
            state.checked = *m_element.checked;
        }
        state.focusable = m_element.focusable;
        state.focused = m_element.focused;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        if (type == QAccessible::ValueInterface && m_element.adjustment) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        const bool pressable = m_element.role != AccessibilityRole::staticText &&
                               m_element.role != AccessibilityRole::image &&
                               m_element.role != AccessibilityRole::slider;
        return pressable ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            m_owner.press(m_element.identity);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override { return m_element.adjustment ? m_element.adjustment->value : 0.0; }
    void setCurrentValue(const QVariant& value) override {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber) {
            m_owner.setValue(m_element.identity, number);
        }
    }
    QVariant maximumValue() const override { return m_element.adjustment ? m_element.adjustment->maximum : 0.0; }
    QVariant minimumValue() const override { return m_element.adjustment ? m_element.adjustment->minimum : 0.0; }
    QVariant minimumStepSize() const override { return m_element.adjustment ? m_element.adjustment->step : 0.0; }

private:
    HostedAccessibility& m_owner;
    AccessibilityElement m_element;
};

namespace {

// The window: its elements, then its editing widgets, read afresh whenever the tree changed.
class HostedWindowAccessible final : public QAccessibleObject {
public:
    explicit HostedWindowAccessible(QWidget* window) : QAccessibleObject(window), m_window(window) {}

    QWindow* window() const override { return m_window->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.active = m_window->isActiveWindow();
        state.invisible = !m_window->isVisible();
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? m_window->windowTitle() : QString();
    }
    QRect rect() const override { return {m_window->mapToGlobal(QPoint(0, 0)), m_window->size()}; }

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto all = children();
        return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto all = children();
        const auto found = std::find(all.begin(), all.end(), child);
        return found == all.end() ? -1 : static_cast<int>(found - all.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QAccessibleInterface* child : children()) {
            if (child->rect().contains(x, y)) {
                return child;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        for (QAccessibleInterface* child : children()) {
            if (child->state().focused) {
                return child;
            }
        }
        return nullptr;
    }

private:
    std::vector<QAccessibleInterface*> children() const {
        std::vector<QAccessibleInterface*> all;
        if (HostedAccessibility* hosted = hostedWindow(m_window)) {
            const auto& elements = hosted->elements();
            all.assign(elements.begin(), elements.end());
        }
        const auto widgets = editingWidgets(*m_window);
        all.insert(all.end(), widgets.begin(), widgets.end());
        return all;
    }

    QWidget* m_window;
};

QAccessibleInterface* hostedWindowFactory(const QString&, QObject* object) {
    if (!hostedWindow(object)) {
        return nullptr;
    }
    return new HostedWindowAccessible(static_cast<QWidget*>(object));
}

} // namespace

HostedAccessibility::HostedAccessibility(QWidget& window, std::function<const LayoutTree&()> currentTree,
                                         std::function<void()> afterAction)
    : m_window(window), m_currentTree(std::move(currentTree)), m_afterAction(std::move(afterAction)) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(hostedWindowFactory); });
    hostedWindows()[&window] = this;
}

HostedAccessibility::~HostedAccessibility() {
    hostedWindows().erase(&m_window);
    forget(m_interfaces);
    forget(m_gone);
}

void HostedAccessibility::treeChanged() {
    m_stale = true;
}

void HostedAccessibility::treeRebuilt() {
    if (!QAccessible::isActive()) {
        return;
    }
    if (m_stale) {
        keepUntilAnnounced(relist());
    }
    announce(accessibilityChanges(m_announced, m_listed), m_gone);
    m_announced = m_listed;
    forget(std::exchange(m_gone, {}));
}

const std::vector<HostedElementAccessible*>& HostedAccessibility::elements() {
    m_currentTree();
    if (m_stale) {
        keepUntilAnnounced(relist());
        if (!QAccessible::isActive()) {
            m_announced = m_listed;
            forget(std::exchange(m_gone, {}));
        }
    }
    return m_ordered;
}

std::map<std::uint64_t, unsigned> HostedAccessibility::relist() {
    m_stale = false;
    m_listed = accessibilityElements(m_currentTree());
    m_ordered.clear();
    std::map<std::uint64_t, QAccessible::Id> kept;
    for (const AccessibilityElement& element : m_listed) {
        HostedElementAccessible* child = nullptr;
        if (const auto existing = m_interfaces.find(element.identity); existing != m_interfaces.end()) {
            child = static_cast<HostedElementAccessible*>(QAccessible::accessibleInterface(existing->second));
            child->update(element);
            kept.emplace(element.identity, existing->second);
            m_interfaces.erase(existing);
        } else {
            child = new HostedElementAccessible(*this, element);
            kept.emplace(element.identity, QAccessible::registerAccessibleInterface(child));
        }
        m_ordered.push_back(child);
    }
    return std::exchange(m_interfaces, std::move(kept));
}

// A tool may have read an element that went before it was told of the rebuild: its interface
// stays registered until the rebuild is announced, the newest one where it went twice.
void HostedAccessibility::keepUntilAnnounced(const std::map<std::uint64_t, unsigned>& gone) {
    for (const auto& [identity, id] : gone) {
        const auto [kept, added] = m_gone.emplace(identity, id);
        if (!added) {
            QAccessible::deleteAccessibleInterface(kept->second);
            kept->second = id;
        }
    }
}

void HostedAccessibility::forget(const std::map<std::uint64_t, unsigned>& gone) {
    for (const auto& [identity, id] : gone) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

HostedElementAccessible* HostedAccessibility::elementWith(std::uint64_t identity) const {
    const auto found = m_interfaces.find(identity);
    return found == m_interfaces.end()
               ? nullptr
               : static_cast<HostedElementAccessible*>(QAccessible::accessibleInterface(found->second));
}

void HostedAccessibility::announce(const AccessibilityChanges& changes, const std::map<std::uint64_t, unsigned>& gone) {
    // Each element that came or went on its own: Qt 6.4 tells of a reordered window with a plain
    // string where AT-SPI expects the child as a variant, and tools drop every such event.
    for (const std::uint64_t identity : changes.went) {
        if (const auto found = gone.find(identity); found != gone.end()) {
            QAccessibleEvent removed(QAccessible::accessibleInterface(found->second), QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&removed);
        }
    }
    for (const std::uint64_t identity : changes.came) {
        if (HostedElementAccessible* element = elementWith(identity)) {
            QAccessibleEvent added(element, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&added);
        }
    }
    for (const std::uint64_t identity : changes.labelChanged) {
        if (HostedElementAccessible* element = elementWith(identity)) {
            QAccessibleEvent renamed(element, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    for (const std::uint64_t identity : changes.valueChanged) {
        if (HostedElementAccessible* element = elementWith(identity)) {
            QAccessibleValueChangeEvent changed(element, element->currentValue());
            QAccessible::updateAccessibility(&changed);
        }
    }
    for (const std::uint64_t identity : changes.checkedChanged) {
        if (HostedElementAccessible* element = elementWith(identity)) {
            QAccessible::State checked;
            checked.checked = true;
            QAccessibleStateChangeEvent changed(element, checked);
            QAccessible::updateAccessibility(&changed);
        }
    }
    if (changes.focusMovedTo && m_window.isActiveWindow()) {
        if (HostedElementAccessible* element = elementWith(*changes.focusMovedTo)) {
            QAccessibleEvent focused(element, QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
    }
}

template <typename Use>
bool HostedAccessibility::withCurrentElement(std::uint64_t identity, Use use) {
    const LayoutTree& tree = m_currentTree();
    for (const AccessibilityElement& element : accessibilityElements(tree)) {
        if (element.identity == identity) {
            if (!use(tree, element)) {
                return false;
            }
            if (m_afterAction) {
                m_afterAction();
            }
            return true;
        }
    }
    return false;
}

bool HostedAccessibility::press(std::uint64_t identity) {
    return withCurrentElement(identity, [](const LayoutTree& tree, const AccessibilityElement& element) {
        return performDefaultAction(tree, element);
    });
}

bool HostedAccessibility::setValue(std::uint64_t identity, double value) {
    std::optional<double> set;
    const bool done =
        withCurrentElement(identity, [value, &set](const LayoutTree&, const AccessibilityElement& element) {
            set = setAccessibilityValue(element, value);
            return set.has_value();
        });
    if (HostedElementAccessible* element = done ? elementWith(identity) : nullptr) {
        element->showValue(*set);
    }
    return done;
}

} // namespace platform::ui
