#include "Platform/UI/Views/Button.hpp"

#include "Platform/UI/Events/Focus.hpp"
#include "Platform/UI/Events/Interaction.hpp"
#include "Platform/UI/Views/Nodes.hpp"

namespace platform::ui {

namespace {

const EnvironmentKey<ButtonStyle> buttonStyleKey{nullptr};

constexpr double pressedOpacity = 0.6;

} // namespace

ButtonNode::ButtonNode(View label, std::function<void()> action) : ModifierNode(std::move(label)) {
    if (action) {
        m_action = [action = std::move(action)](const Rect&, const EnvironmentValues&) { action(); };
    }
}

ButtonNode::ButtonNode(View label, PlacedAction action) : ModifierNode(std::move(label)), m_action(std::move(action)) {}

void ButtonNode::resolve(Element& self, LayoutPass& pass) const {
    const auto& interaction = (*self.environment)[interactionKey];
    const bool pressed = interaction && interaction->pressed == self.identity;
    const ButtonStyle& style = (*self.environment)[buttonStyleKey];
    const View styled = style ? style(content(), pressed) : plainButtonStyle()(content(), pressed);
    const bool focused = interaction && interaction->focused == self.identity;
    pass.addChild(self, focused ? withFocusRing(styled, true) : styled, 0);
}

ButtonStyle plainButtonStyle() {
    // The same nodes pressed or not, so what the label keeps by identity stays.
    return [](const View& label, bool pressed) { return label.opacity(pressed ? pressedOpacity : 1); };
}

View Button(View label, std::function<void()> action) {
    return View(std::make_shared<ButtonNode>(std::move(label), std::move(action)));
}

View View::buttonStyle(std::function<View(const View& label, bool pressed)> style) const {
    return environment(buttonStyleKey, ButtonStyle(std::move(style)));
}

} // namespace platform::ui
