#include "DovuNotchApp/Views/Island/NotchVariableColorSymbol.hpp"

#include "Platform/UI/Views/Content.hpp"

namespace notch {

using namespace platform::ui;

View variableColorSymbol(std::string name, Font font, Color color) {
    // Drawn steady until the view layer has a frame clock for running effects.
    return Symbol(std::move(name)).font(font).foreground(color).testId("variableColorSymbol");
}

} // namespace notch
