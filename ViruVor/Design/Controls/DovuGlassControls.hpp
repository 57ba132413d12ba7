#pragma once

#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Views/Button.hpp"
#include "Platform/UI/Views/View.hpp"

#include <string>

namespace dovu {

// A padded container on a translucent rounded card with a hairline border.
struct DovuGlassCard {
    double padding = 16;
    double cornerRadius = 14;
    platform::ui::View content;

    platform::ui::View body() const;
};

// The one prominent (white) button of a form.
platform::ui::ButtonStyle DovuPrimaryButtonStyle();

// An ordinary translucent button; the active variant marks the selected one.
platform::ui::ButtonStyle DovuGlassButtonStyle(bool isActive = false);

// The glass look for a text field (or any view standing in for one).
platform::ui::View dovuGlassInputField(const platform::ui::View& field, double cornerRadius = 8,
                                       double horizontalPadding = 10, double verticalPadding = 7);
// A real one-line text field with the glass look: its own text drawn in the glass font and colour
// (the editing widget takes them from its options, not from the views around it).
platform::ui::View dovuGlassTextField(std::string text, std::function<void(const std::string&)> onChange,
                                      platform::ui::TextFieldOptions options = {}, double cornerRadius = 8,
                                      double horizontalPadding = 10, double verticalPadding = 7);

// A capsule with one short success or error message; it lets clicks through.
struct DovuToastBanner {
    std::string message;
    bool isError = false;

    platform::ui::View body() const;
};

} // namespace dovu
