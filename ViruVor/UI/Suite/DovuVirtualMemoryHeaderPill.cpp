#include "ViruVor/UI/Suite/DovuVirtualMemoryHeaderPill.hpp"

#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuColor.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"

namespace dovu {

using namespace platform::ui;

Color DovuVirtualMemoryHeaderPill::pillColor() const {
    if (summary.pressureLevel == "critical") {
        return DovuGlassTokens::danger;
    }
    if (summary.isDovuRAMVirtualExpansionActive()) {
        return dovuColor(0xA98BFF);
    }
    if (summary.pressureLevel == "warning") {
        return DovuGlassTokens::warning;
    }
    return dovuColor(0x38E8FF);
}

std::string DovuVirtualMemoryHeaderPill::pillTitle() const {
    const auto prefix = dovuText("VM", "Sanal Bellek", std::nullopt, language);
    const auto badge = summary.compactBadgeText();
    return badge.empty() ? prefix + " ON" : prefix + ": " + badge;
}

std::string DovuVirtualMemoryHeaderPill::symbolName() const {
    return summary.isDovuRAMVirtualExpansionActive() ? "externaldrive.badge.timemachine" : "memorychip";
}

void DovuVirtualMemoryHeaderPill::click() const {
    if (onTap) {
        onTap();
    } else if (workspace != nullptr) {
        (void)DovuSuiteApp(DovuSuiteApp::dovuRAM).launch(*workspace);
    }
}

View DovuVirtualMemoryHeaderPill::body() const {
    const auto color = pillColor();
    const auto shape = Capsule();
    const auto label =
        HStack(VAlign::center, Spacing{5},
               {
                   Circle().fill(color).frame(Width{6}, Height{6}),
                   Symbol(symbolName()).font(Font::system(10, Weight::semibold)),
                   Text(pillTitle()).font(Font::system(11, Weight::semibold, FontDesign::monospaced)).lineLimit(1),
               })
            .foreground(color)
            .padding(Edges::horizontal, 9)
            .padding(Edges::vertical, 4)
            .background(shape.fill(color.opacity(0.2)))
            .overlay(shape.strokeBorder(color.opacity(0.45), 1));
    return Button(label, [pill = *this] { pill.click(); })
        .buttonStyle(plainButtonStyle())
        .help(dovuText("Virtual Memory active — click to open DovuRAM",
                       "Sanal Bellek aktif — DovuRAM ile yönetmek için tıklayın", std::nullopt, language));
}

} // namespace dovu
