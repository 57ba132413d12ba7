#include "Platform/UI/Qt/HostedAccessibility.hpp"

#include "Platform/UI/Events/Accessibility.hpp"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace platform::ui {

namespace {

struct TreeSource {
    std::function<const LayoutTree&()> currentTree;
    std::function<void()> afterAction;
};

// Windows that expose their trees; written and read on the UI thread only.
std::map<QObject*, TreeSource>& sources() {
    static std::map<QObject*, TreeSource> registered;
    return registered;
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

class HostedWindowAccessible;

// One accessibility element of the tree, as last read; it holds no pointer into the tree.
class HostedElementAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    HostedElementAccessible(HostedWindowAccessible& owner, AccessibilityElement element)
        : m_owner(owner), m_element(std::move(element)) {}

    void update(AccessibilityElement element) { m_element = std::move(element); }
    std::uint64_t identity() const { return m_element.identity; }
    const Rect& frame() const { return m_element.frame; }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return QString::fromStdString(m_element.label);
        case QAccessible::Value:
            return QString::fromStdString(m_element.value);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return qtRole(m_element.role); }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (m_element.checked) {
            state.checkable = true;
            state.checked = *m_element.checked;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        const bool pressable = m_element.role != AccessibilityRole::staticText &&
                               m_element.role != AccessibilityRole::image &&
                               m_element.role != AccessibilityRole::slider;
        return pressable ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    HostedWindowAccessible& m_owner;
    AccessibilityElement m_element;
};

// The window: its children are read from the current tree each time they are asked for.
class HostedWindowAccessible final : public QAccessibleObject {
public:
    explicit HostedWindowAccessible(QWidget* window) : QAccessibleObject(window), m_window(window) {}

    ~HostedWindowAccessible() override {
        for (const auto& [identity, id] : m_children) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QWindow* window() const override { return m_window->windowHandle(); }
    QWidget* widget() const { return m_window; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? m_window->windowTitle() : QString();
    }
    QRect rect() const override { return {m_window->mapToGlobal(QPoint(0, 0)), m_window->size()}; }

    int childCount() const override { return static_cast<int>(refresh().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto& children = refresh();
        return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)]
                                                                       : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& children = refresh();
        const auto found = std::find(children.begin(), children.end(), child);
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = m_window->mapFromGlobal(QPoint(x, y));
        for (HostedElementAccessible* child : refresh()) {
            if (child->frame().contains({static_cast<double>(local.x()), static_cast<double>(local.y())})) {
                return child;
            }
        }
        return nullptr;
    }

    void press(std::uint64_t identity) {
        const auto found = sources().find(m_window);
        if (found == sources().end()) {
            return;
        }
        const LayoutTree& tree = found->second.currentTree();
        for (const AccessibilityElement& element : accessibilityElements(tree)) {
            if (element.identity == identity && performDefaultAction(tree, element)) {
                if (found->second.afterAction) {
                    found->second.afterAction();
                }
                return;
            }
        }
    }

private:
    // Children of the current tree, keeping each one's interface while its node is there.
    const std::vector<HostedElementAccessible*>& refresh() const {
        m_ordered.clear();
        const auto found = sources().find(m_window);
        if (found == sources().end()) {
            return m_ordered;
        }
        std::map<std::uint64_t, QAccessible::Id> kept;
        for (AccessibilityElement& element : accessibilityElements(found->second.currentTree())) {
            const std::uint64_t identity = element.identity;
            HostedElementAccessible* child = nullptr;
            if (const auto existing = m_children.find(identity); existing != m_children.end()) {
                child = static_cast<HostedElementAccessible*>(QAccessible::accessibleInterface(existing->second));
                child->update(std::move(element));
                kept.emplace(identity, existing->second);
                m_children.erase(existing);
            } else {
                child = new HostedElementAccessible(const_cast<HostedWindowAccessible&>(*this), std::move(element));
                kept.emplace(identity, QAccessible::registerAccessibleInterface(child));
            }
            m_ordered.push_back(child);
        }
        for (const auto& [identity, id] : m_children) {
            QAccessible::deleteAccessibleInterface(id);
        }
        m_children = std::move(kept);
        return m_ordered;
    }

    QWidget* m_window;
    mutable std::map<std::uint64_t, QAccessible::Id> m_children;
    mutable std::vector<HostedElementAccessible*> m_ordered;
};

QWindow* HostedElementAccessible::window() const {
    return m_owner.window();
}

QAccessibleInterface* HostedElementAccessible::parent() const {
    return &m_owner;
}

QRect HostedElementAccessible::rect() const {
    return globalRect(*m_owner.widget(), m_element.frame);
}

void HostedElementAccessible::doAction(const QString& name) {
    if (name == pressAction()) {
        m_owner.press(m_element.identity);
    }
}

QAccessibleInterface* hostedWindowFactory(const QString&, QObject* object) {
    if (!sources().contains(object)) {
        return nullptr;
    }
    return new HostedWindowAccessible(static_cast<QWidget*>(object));
}

} // namespace

void exposeToAccessibility(QWidget& window, std::function<const LayoutTree&()> currentTree,
                           std::function<void()> afterAction) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(hostedWindowFactory); });
    sources()[&window] = {std::move(currentTree), std::move(afterAction)};
    QObject::connect(&window, &QObject::destroyed,
                     [object = static_cast<QObject*>(&window)] { sources().erase(object); });
}

} // namespace platform::ui
