#include "ViruVor/Design/Controls/DovuGlassControls.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace dovu {

using namespace platform::ui;

View DovuGlassCard::body() const {
    const auto shape = RoundedRectangle(cornerRadius);
    return content.padding(padding).background(
        shape.fill(DovuGlassTokens::surface1).overlay(shape.strokeBorder(DovuGlassTokens::borderSubtle, 1)));
}

ButtonStyle DovuPrimaryButtonStyle() {
    return [](const View& label, bool pressed) {
        const auto shape = RoundedRectangle(9);
        return label.lineLimit(1)
            .font(Font::system(13, Weight::semibold))
            .foreground(Color::black.opacity(0.9))
            .padding(Edges::horizontal, 14)
            .padding(Edges::vertical, 7)
            .background(shape.fill(Color::white.opacity(pressed ? 0.82 : 0.96)))
            .contentShape(shape)
            .scale(pressed ? 0.98 : 1)
            .animation(Animation::easeOut(0.12), pressed);
    };
}

ButtonStyle DovuGlassButtonStyle(bool isActive) {
    return [isActive](const View& label, bool pressed) {
        const auto shape = RoundedRectangle(8);
        return label.lineLimit(1)
            .font(Font::system(12.5, Weight::medium))
            .foreground(DovuGlassTokens::textPrimary)
            .padding(Edges::horizontal, 11)
            .padding(Edges::vertical, 6)
            .background(shape.fill(isActive ? DovuGlassTokens::surface3 : DovuGlassTokens::surface2)
                            .overlay(shape.strokeBorder(
                                isActive ? DovuGlassTokens::borderStrong : DovuGlassTokens::borderSubtle, 1)))
            .contentShape(shape)
            .opacity(pressed ? 0.78 : 1);
    };
}

View dovuGlassInputField(const View& field, double cornerRadius, double horizontalPadding, double verticalPadding) {
    const auto shape = RoundedRectangle(cornerRadius);
    return field.font(Font::system(12.5))
        .foreground(DovuGlassTokens::textPrimary)
        .padding(Edges::horizontal, horizontalPadding)
        .padding(Edges::vertical, verticalPadding)
        .background(shape.fill(DovuGlassTokens::surface2))
        .overlay(shape.strokeBorder(DovuGlassTokens::borderSubtle, 1));
}

View dovuGlassTextField(std::string text, std::function<void(const std::string&)> onChange, TextFieldOptions options,
                        double cornerRadius, double horizontalPadding, double verticalPadding) {
    options.style.font = Font::system(12.5);
    options.style.textColor = DovuGlassTokens::textPrimary;
    return dovuGlassInputField(TextField(std::move(text), std::move(onChange), std::move(options)), cornerRadius,
                               horizontalPadding, verticalPadding);
}

View DovuToastBanner::body() const {
    const auto shape = Capsule();
    return HStack(VAlign::center, Spacing{8},
                  {
                      Symbol(isError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill")
                          .foreground(isError ? DovuGlassTokens::warning : DovuGlassTokens::success),
                      Text(message).font(Font::system(12, Weight::medium)).foreground(Color::white),
                  })
        .padding(Edges::horizontal, 16)
        .padding(Edges::vertical, 10)
        .background(shape.fill(Color::black.opacity(0.84)))
        .overlay(shape.strokeBorder(DovuGlassTokens::borderSubtle, 1))
        .shadow(Color::black.opacity(0.35), 12, 0, 4)
        .allowsHitTesting(false);
}

} // namespace dovu
