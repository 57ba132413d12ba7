#pragma once

#include "Platform/UI/Windowing/ScreenList.hpp"

#include <utility>
#include <vector>

namespace fakes {

// Screens set by the test, the first one primary; setScreens() notifies like a display change.
class FakeScreenList final : public platform::ui::ScreenList {
public:
    explicit FakeScreenList(std::vector<platform::ui::ScreenDescription> screens = {})
        : m_screens(std::move(screens)) {}

    std::vector<platform::ui::ScreenDescription> screens() const override { return m_screens; }
    platform::Subscription onChange(std::function<void()> observer) override {
        return m_changed.subscribe(std::move(observer));
    }

    void setScreens(std::vector<platform::ui::ScreenDescription> screens) {
        m_screens = std::move(screens);
        m_changed.notify();
    }

    // A 1512 x 982 built-in screen with a camera housing 180 points wide and 32 high.
    static platform::ui::ScreenDescription notchedLaptop() {
        platform::ui::ScreenDescription screen;
        screen.name = "Built-in";
        screen.frame = {0, 0, 1512, 982};
        screen.visibleFrame = {0, 32, 1512, 950};
        screen.scale = 2;
        screen.auxiliaryTopLeft = platform::Rect{0, 0, 666, 32};
        screen.auxiliaryTopRight = platform::Rect{846, 0, 666, 32};
        screen.safeAreaTop = 32;
        return screen;
    }

private:
    std::vector<platform::ui::ScreenDescription> m_screens;
    platform::ChangeSignal m_changed;
};

} // namespace fakes
