#pragma once

#include "Platform/UI/Windowing/ApplicationCommands.hpp"

#include <vector>

namespace fakes {

// Records the commands it was sent; `textInputFocused` stands for a focused text field.
class FakeApplicationCommands final : public platform::ui::ApplicationCommands {
public:
    void perform(platform::ui::StandardCommand command) override { performed.push_back(command); }
    bool isTextInputFocused() const override { return textInputFocused; }
    void setShortcutHandler(std::function<bool(const platform::ui::KeyPress&)> handler) override {
        shortcutHandler = std::move(handler);
    }
    int runEventLoop() override {
        ++eventLoopRuns;
        for (auto& task : duringEventLoop) {
            task();
        }
        return 0;
    }

    std::vector<platform::ui::StandardCommand> performed;
    bool textInputFocused = false;
    std::function<bool(const platform::ui::KeyPress&)> shortcutHandler;
    std::vector<std::function<void()>> duringEventLoop;
    int eventLoopRuns = 0;
};

} // namespace fakes
