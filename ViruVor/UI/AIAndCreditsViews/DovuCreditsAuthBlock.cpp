#include "ViruVor/UI/AIAndCreditsViews/DovuCreditsAuthBlock.hpp"

#include "Platform/UI/Controls/ProgressView.hpp"
#include "Platform/UI/Controls/TextField.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuFlowLayout.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Localization/DovuText.hpp"

namespace dovu {

using namespace platform::ui;
namespace parts = DovuCreditsViewParts;

namespace {

View disclosureRow(bool open, const std::string& title, double chevronSize, Color chevronColour, double spacing) {
    return HStack(Spacing{spacing},
                  {
                      Symbol(open ? "chevron.down" : "chevron.right")
                          .font(Font::system(chevronSize, Weight::semibold))
                          .foreground(chevronColour),
                      Text(title).font(Font::system(11, Weight::medium)).foreground(DovuGlassTokens::textSecondary),
                      Spacer(),
                  })
        .contentShape(Rectangle());
}

template <typename Action>
std::function<void()> guarded(const Action& action) {
    return [action] {
        if (action) {
            action();
        }
    };
}

} // namespace

View DovuCreditsAuthBlock::body() const {
    const auto t = [this](const std::string& en, const std::string& tr) {
        return dovuText(en, tr, std::nullopt, language);
    };
    auto ui = uiState;
    const auto shown = DovuCreditsAuthBlockState::make(
        {state.isSignedIn, state.isSigningIn, state.pendingConnectURL, state.pendingDeviceSignIn}, *ui);
    const auto open = actions.openURL;
    const auto openURL = [open](std::string url) {
        return [open, url] {
            if (open) {
                open(url);
            }
        };
    };

    std::vector<View> controls;
    controls.push_back(
        parts::disabling(Button(HStack(Spacing{6},
                                       {
                                           If(
                                               shown.browserButtonShowsSpinner,
                                               [] { return ProgressView(std::nullopt, ControlSize::mini); },
                                               [] { return Symbol("safari"); }),
                                           Text(t("Sign In via Browser ↗", "Tarayıcı Üzerinden Giriş Yap ↗")),
                                       }),
                                guarded(actions.startOneClickSignIn))
                             .buttonStyle(DovuPrimaryButtonStyle())
                             .testId("browser-sign-in"),
                         !shown.browserButtonEnabled));
    if (shown.waiting != DovuCreditsAuthBlockState::WaitingText::none) {
        const bool device = shown.waiting == DovuCreditsAuthBlockState::WaitingText::deviceApproval;
        controls.push_back(HStack(
            Spacing{8},
            {
                ProgressView(std::nullopt, ControlSize::small),
                Text(device ? t("Waiting for device approval in browser…", "Tarayıcıda cihaz onayı bekleniyor…")
                            : t("Complete sign-in in your browser…", "Tarayıcıda oturum açmayı tamamlayın…"))
                    .font(Font::system(11))
                    .foreground(DovuGlassTokens::textSecondary),
                Spacer(),
                If(shown.openBrowserURL.has_value(),
                   [&] {
                       return Button(Text(t("Open Browser ↗", "Tarayıcıda Aç ↗")), openURL(*shown.openBrowserURL))
                           .buttonStyle(DovuGlassButtonStyle(false));
                   }),
                Button(Text(t("Cancel", "İptal")), guarded(actions.cancelPendingSignIn))
                    .buttonStyle(DovuGlassButtonStyle(false)),
            }));
    }
    if (shown.deviceCode) {
        const auto code = *shown.deviceCode;
        const auto copy = actions.copyText;
        controls.push_back(
            HStack(Spacing{8}, {
                                   Text(code)
                                       .font(Font::system(14, Weight::bold, FontDesign::monospaced))
                                       .foreground(accentColor)
                                       .padding(Edges::horizontal, 10)
                                       .padding(Edges::vertical, 5)
                                       .background(RoundedRectangle(8).fill(DovuGlassTokens::surface2)),
                                   Button(Text(ui->copiedCode ? t("Copied", "Kopyalandı") : t("Copy", "Kopyala")),
                                          [ui, copy, code] {
                                              if (copy) {
                                                  copy(code);
                                              }
                                              ui->markCodeCopied();
                                          })
                                       .buttonStyle(DovuGlassButtonStyle(false)),
                                   If(shown.verificationURL.has_value(),
                                      [&] {
                                          return Button(Text(t("Open ↗", "Aç ↗")), openURL(*shown.verificationURL))
                                              .buttonStyle(DovuGlassButtonStyle(false));
                                      }),
                               }));
    }
    controls.push_back(Button(disclosureRow(ui->showOtherOptions,
                                            t("Other sign-in options (Device Code, Connection Code)",
                                              "Diğer giriş yöntemleri (Cihaz Kodu, Bağlantı Kodu)"),
                                            9.5, DovuGlassTokens::textMuted, 5),
                              [ui] { ui->toggleOtherOptions(); })
                           .buttonStyle(plainButtonStyle())
                           .testId("other-options"));
    if (shown.showsOtherOptions) {
        controls.push_back(CustomLayout(
            std::make_shared<DovuFlowLayout>(7, 7),
            {
                parts::disabling(
                    Button(HStack(Spacing{5}, {Symbol("qrcode"), Text(t("Device Code", "Cihaz Koduyla Bağlan"))}),
                           guarded(actions.startDeviceSignIn))
                        .buttonStyle(DovuGlassButtonStyle(false)),
                    !shown.deviceCodeButtonEnabled),
                Button(HStack(Spacing{5}, {Symbol("key.fill"), Text(t("Connection Code", "Bağlantı Kodu Gir"))}),
                       [ui] { ui->toggleManualToken(); })
                    .buttonStyle(DovuGlassButtonStyle(ui->showManualToken))
                    .testId("connection-code"),
            }));
        if (shown.showsConnectionCodeRow) {
            const std::string host = parts::portalHost;
            const std::string prefix = parts::connectionCodePrefix;
            TextFieldOptions options;
            options.placeholder = t("Paste " + host + " connection code (" + prefix + "…)…",
                                    host + " bağlantı kodunu yapıştırın (" + prefix + "…)…");
            auto save = actions.saveManualToken;
            controls.push_back(HStack(
                Spacing{6},
                {
                    dovuGlassInputField(SecureField(
                                            ui->manualTokenInput,
                                            [ui](const std::string& text) { ui->setManualTokenInput(text); }, options),
                                        8, 8, 6),
                    parts::disabling(Button(Text(t("Save", "Kaydet")), [ui, save] { ui->saveManualToken(save); })
                                         .buttonStyle(DovuPrimaryButtonStyle())
                                         .testId("save-connection-code"),
                                     !shown.saveEnabled),
                }));
        }
    }
    const auto authButtons = VStack(HAlign::leading, Spacing{8}, std::move(controls));
    if (!shown.showsSwitchAccountRow) {
        return VStack(HAlign::leading, Spacing{8}, {authButtons}).observing(ui->changed());
    }
    return VStack(HAlign::leading, Spacing{8},
                  {
                      Button(disclosureRow(ui->showReconnectOptions, t("Switch Account", "Hesap Değiştir"), 10,
                                           DovuGlassTokens::textSecondary, 6),
                             [ui] { ui->toggleReconnectOptions(); })
                          .buttonStyle(plainButtonStyle())
                          .testId("switch-account"),
                      If(shown.showsControls, [&] { return authButtons; }),
                  })
        .observing(ui->changed());
}

} // namespace dovu
