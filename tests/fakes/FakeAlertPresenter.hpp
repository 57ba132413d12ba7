#pragma once

#include "Platform/UI/Presentation/AlertPresenter.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::ui::test {

// Keeps the alerts presented; a test answers one by pressing a button by its title.
class FakeAlertPresenter final : public AlertPresenter {
public:
    void present(Alert alert) override { presented.push_back(std::move(alert)); }

    // Presses the button titled `title` of the latest alert and closes it; false when none.
    bool press(const std::string& title) {
        if (presented.empty()) {
            return false;
        }
        Alert alert = std::move(presented.back());
        presented.pop_back();
        for (const AlertButton& button : alert.buttons) {
            if (button.title == title) {
                if (button.action) {
                    button.action();
                }
                return true;
            }
        }
        return false;
    }

    std::vector<Alert> presented;
};

} // namespace platform::ui::test
