// What assistive tools see of a hosting window, on a real X display where the window system
// activates windows. What they hear of changes is checked over AT-SPI in the app's tests.
#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Qt/HostingWindow.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "support/QtEventPump.hpp"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

using test::pumpUntil;

void pressKey(QWindow& window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
}

QAccessibleInterface* childNamed(QAccessibleInterface& window, const std::string& name) {
    for (int index = 0; index < window.childCount(); ++index) {
        if (window.child(index)->text(QAccessible::Name).toStdString() == name) {
            return window.child(index);
        }
    }
    return nullptr;
}

TEST(HostedAccessibility, toolsSetSlidersPressTogglesAndFollowTheKeyboardFocus) {
    bool sync = false;
    double volume = 0.2;
    HostingWindow window({WindowKind::titled, "Mixer"}, [&] {
        return VStack({
            Toggle(Text("Sync"), sync, [&](bool on) { sync = on; }),
            Slider(
                volume, [&](double value) { volume = value; }, SliderRange{0, 1, 0.05})
                .accessibilityLabel("Volume"),
        });
    });
    window.setFrame({200, 500, 240, 80});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(window.qtWidget());
    ASSERT_NE(surface, nullptr);
    const auto repaintedSince = [&window](int painted) {
        return pumpUntil([&] { return window.paintCount() > painted; });
    };

    QAccessibleInterface* slider = childNamed(*surface, "Volume");
    ASSERT_NE(slider, nullptr);
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 0.2);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 1);
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), 0.05);
    EXPECT_TRUE(slider->actionInterface()->actionNames().isEmpty());

    int painted = window.paintCount();
    value->setCurrentValue(0.74);
    EXPECT_DOUBLE_EQ(volume, 0.75) << "on the slider's step";
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 0.75) << "read back as set, before the window rebuilds";
    ASSERT_TRUE(repaintedSince(painted));
    EXPECT_DOUBLE_EQ(childNamed(*surface, "Volume")->valueInterface()->currentValue().toDouble(), 0.75);

    QAccessibleInterface* toggle = childNamed(*surface, "Sync");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->state().checked);
    painted = window.paintCount();
    toggle->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(sync);
    EXPECT_TRUE(childNamed(*surface, "Sync")->state().checked) << "read as pressed before the window repaints";
    ASSERT_TRUE(repaintedSince(painted));
    EXPECT_TRUE(childNamed(*surface, "Sync")->state().checked);

    window.raise();
    ASSERT_TRUE(pumpUntil([&] { return window.qtWidget()->isActiveWindow(); }));
    EXPECT_EQ(surface->focusChild(), nullptr);
    painted = window.paintCount();
    pressKey(*window.qtWindow(), Qt::Key_Tab);
    ASSERT_TRUE(repaintedSince(painted));
    EXPECT_TRUE(childNamed(*surface, "Sync")->state().focused);
    EXPECT_TRUE(childNamed(*surface, "Sync")->state().focusable);
    EXPECT_EQ(surface->focusChild(), childNamed(*surface, "Sync"));
}

// Every accessibility update the window sends, whoever listens.
class SentUpdates {
public:
    SentUpdates() {
        sent().clear();
        QAccessible::installUpdateHandler(&record);
    }
    SentUpdates(const SentUpdates&) = delete;
    SentUpdates& operator=(const SentUpdates&) = delete;
    ~SentUpdates() { QAccessible::installUpdateHandler(nullptr); }

    // The updates about the named control.
    std::vector<QAccessible::Event> about(const std::string& name) const {
        std::vector<QAccessible::Event> found;
        for (const auto& [type, source] : sent()) {
            if (source == name) {
                found.push_back(type);
            }
        }
        return found;
    }

private:
    static std::vector<std::pair<QAccessible::Event, std::string>>& sent() {
        static std::vector<std::pair<QAccessible::Event, std::string>> updates;
        return updates;
    }
    static void record(QAccessibleEvent* event) {
        QAccessibleInterface* source = event->accessibleInterface();
        sent().emplace_back(event->type(), source ? source->text(QAccessible::Name).toStdString() : std::string());
    }
};

TEST(HostedAccessibility, editingWidgetsAreListedAfterTheDrawnControls) {
    std::string note;
    HostingWindow window({WindowKind::titled, "Note"}, [&] {
        return VStack({Button(Text("Save"), [] {}), TextField(note, [&](const std::string& text) { note = text; })});
    });
    window.setFrame({200, 600, 240, 60});
    window.show();
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(window.qtWidget());
    ASSERT_TRUE(pumpUntil([&] { return surface->childCount() == 2; })) << surface->childCount();
    EXPECT_EQ(surface->child(0)->text(QAccessible::Name).toStdString(), "Save");
    EXPECT_EQ(surface->child(1)->role(), QAccessible::EditableText);
    EXPECT_EQ(surface->indexOfChild(surface->child(1)), 1);
    EXPECT_EQ(surface->child(1)->parent(), surface);
}

TEST(HostedAccessibility, whileNoToolListensChangesAreSentToNobodyAndReadAtTheNextLook) {
    bool sync = false;
    double volume = 0.2;
    HostingWindow window({WindowKind::titled, "Quiet"}, [&] {
        return VStack({Toggle(Text("Sync"), sync, nullptr), Slider(volume, nullptr).accessibilityLabel("Volume")});
    });
    window.setFrame({200, 650, 200, 60});
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > 0; }));
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(window.qtWidget());
    ASSERT_EQ(surface->childCount(), 2);
    ASSERT_FALSE(QAccessible::isActive());

    SentUpdates updates;
    const int painted = window.paintCount();
    sync = true;
    volume = 0.9;
    window.invalidate();
    ASSERT_TRUE(pumpUntil([&] { return window.paintCount() > painted; }));
    test::pumpFor(50);
    EXPECT_EQ(updates.about("Sync"), std::vector<QAccessible::Event>{});
    EXPECT_EQ(updates.about("Volume"), std::vector<QAccessible::Event>{});
    EXPECT_TRUE(childNamed(*surface, "Sync")->state().checked);
    EXPECT_DOUBLE_EQ(childNamed(*surface, "Volume")->valueInterface()->currentValue().toDouble(), 0.9);
}

} // namespace
} // namespace platform::ui
