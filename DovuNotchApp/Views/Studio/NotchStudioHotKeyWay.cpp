#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"

#include "DovuNotchApp/Views/Studio/NotchStudioFonts.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace notch {

using namespace platform::ui;
namespace tokens = dovu::DovuGlassTokens;
namespace fonts = NotchStudioFonts;

std::string NotchPreferencesStudioView::hotKeyWayText() const {
    switch (model.hotKeyRoute.way) {
    case platform::HotKeyWay::choosing:
        return model.text("Still being worked out with the desktop…", "Masaüstüyle hâlâ belirleniyor…");
    case platform::HotKeyWay::keyGrab:
        return model.text("Works in every window of the X session", "X oturumunun her penceresinde çalışır");
    case platform::HotKeyWay::shortcutsPortal:
        return model.text("Registered with the desktop's global shortcuts",
                          "Masaüstünün genel kısayollarına kaydedildi");
    case platform::HotKeyWay::kdeGlobalShortcuts:
        return model.text("Registered with KDE's global shortcuts", "KDE'nin genel kısayollarına kaydedildi");
    case platform::HotKeyWay::gnomeCustomShortcut:
        return model.text("A GNOME custom shortcut, kept while the app runs",
                          "Uygulama çalıştıkça tutulan bir GNOME özel kısayolu");
    case platform::HotKeyWay::compositorBinding:
        return model.hotKeyRoute.configurationLine.empty()
                   ? model.text("Only in X windows here: bind it in your compositor to run",
                                "Burada yalnızca X pencerelerinde: bileşicinizde şunu çalıştıracak şekilde atayın")
                   : model.text("Only in X windows here: add this line to your compositor's configuration",
                                "Burada yalnızca X pencerelerinde: bu satırı bileşicinizin yapılandırmasına ekleyin");
    case platform::HotKeyWay::unavailable:
        break;
    }
    return model.text("Not available on this desktop", "Bu masaüstünde kullanılamıyor");
}

View NotchPreferencesStudioView::hotKeyWayNote() const {
    const View way = Text(hotKeyWayText()).font(fonts::caption2()).foreground(tokens::textMuted).testId("hotKeyWay");
    if (model.hotKeyRoute.way != platform::HotKeyWay::compositorBinding) {
        return way;
    }
    const auto& route = model.hotKeyRoute;
    const std::string line = route.configurationLine.empty() ? route.command : route.configurationLine;
    const View copyable = copyableLine(line, "hotKeyBinding");
    return VStack(HAlign::leading, Spacing{4}, {way, copyable});
}

} // namespace notch
