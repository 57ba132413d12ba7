#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"

#include "DovuNotchApp/Views/Studio/NotchStudioFonts.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace notch {

using namespace platform::ui;
namespace tokens = dovu::DovuGlassTokens;
namespace fonts = NotchStudioFonts;

std::optional<View> NotchPreferencesStudioView::fullScreenSourceNote() const {
    const auto note = [](const std::string& text) {
        return Text(text).font(fonts::caption2()).foreground(tokens::textMuted).testId("fullScreenSource");
    };
    switch (model.fullScreenSource) {
    case FullScreenSource::gnomeShellExtension:
        return note(model.text("GNOME Shell's DovuNotch extension tells of full-screen windows",
                               "GNOME Shell'in DovuNotch eklentisi tam ekran pencereleri bildiriyor"));
    case FullScreenSource::gnomeShellWithoutExtension:
        return VStack(HAlign::leading, Spacing{4},
                      {note(model.text("Hides only over full-screen X windows: enable GNOME Shell's DovuNotch "
                                       "extension, then log in again",
                                       "Yalnızca tam ekran X pencerelerinde gizlenir: GNOME Shell'in DovuNotch "
                                       "eklentisini etkinleştirip yeniden oturum açın")),
                       copyableLine(std::string("gnome-extensions enable ") + gnomeShellExtensionUuid,
                                    "fullScreenExtensionCommand")});
    case FullScreenSource::xServer:
    case FullScreenSource::sway:
    case FullScreenSource::kwin:
        break;
    }
    return std::nullopt;
}

View NotchPreferencesStudioView::copyableLine(const std::string& line, const std::string& testId) const {
    auto actions = model.actions;
    return Button(Text(line)
                      .font(Font::system(9, Weight::regular, FontDesign::monospaced))
                      .foreground(tokens::textPrimary)
                      .padding(Edges::horizontal, 6)
                      .padding(Edges::vertical, 4)
                      .background(RoundedRectangle(5).fill(tokens::surface2)),
                  [actions, line] { callIfSet(actions->copyText, line); })
        .buttonStyle(plainButtonStyle())
        .help(model.text("Click to copy", "Kopyalamak için tıklayın"))
        .testId(testId);
}

} // namespace notch
