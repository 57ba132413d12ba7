#include "ViruVor/Design/Modes/DovuExperienceModeSwitcher.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

using namespace platform::ui;

DovuExperienceModeSwitcher::DovuExperienceModeSwitcher(DovuExperienceMode selection,
                                                       std::vector<DovuExperienceMode> modes, Color accent,
                                                       DovuLanguage language,
                                                       std::function<void(DovuExperienceMode)> onSelect)
    : selection(selection), modes(std::move(modes)), accent(accent), language(language), onSelect(std::move(onSelect)) {
    if (this->modes.empty()) {
        this->modes.assign(twoTierExperienceModes.begin(), twoTierExperienceModes.end());
    }
}

std::string DovuExperienceModeSwitcher::tooltip() const {
    if (isThreeTier()) {
        return dovuText("Switch between Easy, Pro, and Ultra Studio modes · Ctrl+Shift+E",
                        "Kolay, Pro ve Ultra Stüdyo modları arasında geç · Ctrl+Shift+E", std::nullopt, language);
    }
    return dovuText("Switch between Easy (clean) and Pro (full studio) modes · Ctrl+Shift+E",
                    "Kolay (sade) ve Pro (tam stüdyo) modları arasında geç · Ctrl+Shift+E", std::nullopt, language);
}

View DovuExperienceModeSwitcher::segment(DovuExperienceMode mode) const {
    const bool threeTier = isThreeTier();
    const bool selected = mode == selection;
    const Color tint = mode == DovuExperienceMode::ultra ? dovuUltraTint : accent;
    const auto shape = RoundedRectangle(7);
    const View label =
        HStack(VAlign::center, Spacing{threeTier ? 3.5 : 5},
               {
                   Symbol(std::string(symbolName(mode))).font(Font::system(threeTier ? 9.5 : 10, Weight::semibold)),
                   Text(title(mode, language))
                       .font(Font::system(threeTier ? 10.5 : 11.5, selected ? Weight::bold : Weight::medium))
                       .lineLimit(1)
                       .minimumScaleFactor(0.85),
               })
            .foreground(selected ? Color::white : DovuGlassTokens::textSecondary)
            .frame(Frame::fillWidth())
            .padding(Edges::vertical, 6)
            .background(selected ? shape.fill(tint.opacity(0.38)) : View())
            .contentShape(shape);
    const auto choose = onSelect;
    return Button(label,
                  [choose, mode] {
                      if (choose) {
                          withAnimation(Animation::easeInOut(0.18), [&] { choose(mode); });
                      }
                  })
        .buttonStyle(plainButtonStyle())
        .testId(std::string("mode.") + std::string(rawValue(mode)));
}

View DovuExperienceModeSwitcher::body() const {
    std::vector<View> segments;
    for (auto mode : modes) {
        segments.push_back(segment(mode));
    }
    const auto shape = RoundedRectangle(9);
    return HStack(VAlign::center, Spacing{3}, std::move(segments))
        .padding(3)
        .background(shape.fill(Color::white.opacity(0.07)))
        .overlay(shape.strokeBorder(DovuGlassTokens::borderSubtle, 1).allowsHitTesting(false))
        .help(tooltip());
}

View DovuSidebarToolsDisclosureHeader::body() const {
    const bool showsBadge = !isExpanded && badge && !badge->empty();
    const View label =
        HStack(
            VAlign::center, Spacing{6},
            {
                Symbol(isExpanded ? "chevron.down" : "chevron.right")
                    .font(Font::system(9, Weight::bold))
                    .foreground(tint)
                    .frame(Width{12}),
                Text(title).font(Font::system(9.5, Weight::bold, FontDesign::monospaced)).foreground(tint).lineLimit(1),
                Spacer(),
                If(showsBadge,
                   [&] {
                       return Text(*badge)
                           .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
                           .foreground(DovuGlassTokens::textMuted)
                           .padding(Edges::horizontal, 5.5)
                           .padding(Edges::vertical, 1.5)
                           .background(Capsule().fill(Color::white.opacity(0.07)))
                           .testId("badge");
                   }),
            })
            .padding(Edges::horizontal, 10)
            .padding(Edges::vertical, 4)
            .contentShape(Rectangle());
    const auto toggle = onToggle;
    return Button(label,
                  [toggle] {
                      if (toggle) {
                          withAnimation(Animation::easeInOut(0.16), toggle);
                      }
                  })
        .buttonStyle(plainButtonStyle());
}

} // namespace dovu
