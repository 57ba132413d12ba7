// The media tab's per-app audio controls: the mixer card, the compact strip, the chips and the
// bulk mute button. Every mute goes through the view model to the mixer app, or, for the sound
// server's streams, to the sound server.
#include "DovuNotchApp/Views/Tabs/NotchMediaTabView.hpp"
#include "DovuNotchApp/Views/Tabs/NotchTabColors.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <algorithm>

namespace notch {

using namespace platform::ui;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;
using NotchTabColors::accent;

bool NotchMediaTabView::isAllMuted() const {
    const auto& apps = model.activeAudioApps;
    const bool anyPlayingUnmuted =
        std::any_of(apps.begin(), apps.end(), [](const auto& app) { return app.isPlayingAudio && !app.isMuted; });
    const bool anyMuted = std::any_of(apps.begin(), apps.end(), [](const auto& app) { return app.isMuted; });
    return !anyPlayingUnmuted && anyMuted;
}

View NotchMediaTabView::activeAudioMixerCard() const {
    const bool standard = model.isStandardDensity();
    const auto actions = model.actions;
    const bool mixer = model.audioGoesThroughMixer();
    const View header = HStack(
        VAlign::center, Spacing{7},
        {
            Symbol("slider.horizontal.3").font(Font::system(11, Weight::bold)).foreground(accent),
            Text(mixer ? model.text("Active Audio · DovuMixer", "Aktif Sesler · DovuMixer")
                       : model.text("Active Audio", "Aktif Sesler"))
                .font(Font::system(11.5, Weight::bold))
                .foreground(tokens::textPrimary)
                .lineLimit(1),
            Text(std::to_string(model.activeAudioApps.size()))
                .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
                .foreground(accent)
                .padding(Edges::horizontal, 5.5)
                .padding(Edges::vertical, 1)
                .background(Capsule().fill(accent.opacity(0.16)))
                .testId("audioCount"),
            Spacer(4),
            bulkMuteButton(isAllMuted(), false),
            If(model.isDovuMixerInstalled,
               [&] {
                   return Button(Symbol("arrow.up.right.square")
                                     .font(Font::system(11, Weight::semibold))
                                     .foreground(tokens::textSecondary)
                                     .frame(Width{24}, Height{24})
                                     .background(Circle().fill(tokens::surface2)),
                                 [actions] { runTabAction(actions->launchSuiteApp, dovu::DovuSuiteApp::dovuMixer); })
                       .buttonStyle(plainButtonStyle())
                       .help(model.text("Open DovuMixer", "DovuMixer'ı Aç"))
                       .testId("openMixer");
               }),
        });
    const View chips = ScrollView(HStack(VAlign::center, Spacing{7},
                                         {ForEach(
                                             model.activeAudioApps, [](const auto& app) { return app.id; },
                                             [&](const auto& app) { return audioAppChip(app, !standard); })}),
                                  Axis::horizontal, false)
                           .frame(Frame::fill(Alignment::leading))
                           .testId("chipRow");
    return VStack(HAlign::leading, Spacing{standard ? 10.0 : 7.0}, {header, chips})
        .padding(standard ? 12 : 10)
        .frame(Frame::fill(Alignment::topLeading))
        .background(RoundedRectangle(14).fill(tokens::surface1))
        .overlay(RoundedRectangle(14).strokeBorder(tokens::borderSubtle, 0.8).allowsHitTesting(false))
        .testId("mixerCard");
}

View NotchMediaTabView::activeAudioCompactStrip() const {
    return HStack(VAlign::center, Spacing{6},
                  {
                      Symbol("slider.horizontal.3")
                          .font(Font::system(10, Weight::bold))
                          .foreground(accent)
                          .help(model.audioGoesThroughMixer() ? std::string("DovuMixer")
                                                              : model.text("Active Audio", "Aktif Sesler")),
                      ScrollView(HStack(VAlign::center, Spacing{5},
                                        {ForEach(
                                            model.activeAudioApps, [](const auto& app) { return app.id; },
                                            [&](const auto& app) { return audioAppChip(app, true); })}),
                                 Axis::horizontal, false)
                          .frame(Frame::fillWidth(Alignment::leading))
                          .fixedSize(Axes::vertical)
                          .testId("chipRow"),
                      bulkMuteButton(isAllMuted(), true),
                  })
        .padding(Edges::horizontal, 9)
        .padding(Edges::vertical, 5)
        .background(RoundedRectangle(11).fill(tokens::surface1))
        .overlay(RoundedRectangle(11).strokeBorder(tokens::borderSubtle, 0.7).allowsHitTesting(false))
        .testId("audioStrip");
}

View NotchMediaTabView::audioStripPlace() const {
    // The strip as one app fills it, unseen.
    NotchMediaTabView holder = *this;
    holder.model.activeAudioApps = {NotchActiveAudioApp{}};
    holder.model.audioAppIcon = nullptr;
    return holder.activeAudioCompactStrip().opacity(0).allowsHitTesting(false).testId("audioStripPlace");
}

View NotchMediaTabView::audioAppChip(const NotchActiveAudioApp& app, bool compact) const {
    const bool muted = app.isMuted;
    const Color tint = muted ? tokens::danger : tokens::success;
    const double iconFrame = compact ? 15 : 22;
    std::optional<Bitmap> icon = model.audioAppIcon ? model.audioAppIcon(app) : std::nullopt;
    const View iconView = icon ? View(Image(*icon).resizable().interpolation(Interpolation::high))
                                     .frame(Width{iconFrame}, Height{iconFrame})
                                     .clip(RoundedRectangle(compact ? 3.5 : 5))
                               : Symbol("app.fill")
                                     .font(Font::system(compact ? 11 : 15))
                                     .foreground(accent)
                                     .frame(Width{iconFrame}, Height{iconFrame});
    const double badgeFrame = compact ? 18 : 24;
    const View label =
        HStack(
            VAlign::center, Spacing{compact ? 5.0 : 7.0},
            {
                iconView,
                VStack(HAlign::leading, Spacing{0.5},
                       {
                           Text(app.shortDisplayName())
                               .font(Font::system(compact ? 10.5 : 11.5, Weight::semibold))
                               .foreground(muted ? tokens::textSecondary : tokens::textPrimary)
                               .lineLimit(1)
                               .strikethrough(muted, tokens::danger.opacity(0.8))
                               .testId("chipName"),
                           If(!compact,
                              [&] {
                                  return Text(muted ? model.text("Muted · click to unmute", "Sessiz · açmak için tıkla")
                                                    : model.text("Playing · click to mute",
                                                                 "Ses açık · kesmek için tıkla"))
                                      .font(Font::system(9.5))
                                      .foreground(tint.opacity(0.9))
                                      .lineLimit(1)
                                      .testId("chipState");
                              }),
                       }),
                Symbol(muted ? "speaker.slash.fill" : "speaker.wave.2.fill")
                    .font(Font::system(compact ? 10 : 12, Weight::bold))
                    .foreground(tint)
                    .frame(Width{badgeFrame}, Height{badgeFrame})
                    .background(Circle().fill(tint.opacity(0.16))),
            })
            .padding(Edges::horizontal, compact ? 7 : 9)
            .padding(Edges::vertical, compact ? 4 : 7)
            .background(
                RoundedRectangle(compact ? 9 : 11).fill(muted ? tokens::danger.opacity(0.10) : tokens::surface2))
            .overlay(RoundedRectangle(compact ? 9 : 11)
                         .strokeBorder(muted ? tokens::danger.opacity(0.45) : tint.opacity(0.28), 0.75)
                         .allowsHitTesting(false));
    const bool mixer = model.audioGoesThroughMixer();
    const std::string via = mixer ? " via DovuMixer" : "";
    const std::string viaTr = mixer ? " (DovuMixer)" : "";
    const std::string help = muted ? model.text("Unmute " + app.appName + via, app.appName + " sesini aç" + viaTr)
                                   : model.text("Mute " + app.appName + via, app.appName + " sesini kes" + viaTr);
    return Button(label, [actions = model.actions, app] { runTabAction(actions->toggleMuteAudioApp, app); })
        .buttonStyle(plainButtonStyle())
        .help(help)
        .testId("chip:" + app.id);
}

View NotchMediaTabView::bulkMuteButton(bool allMuted, bool compact) const {
    const Color tint = allMuted ? tokens::success : tokens::danger;
    const std::string title = allMuted
                                  ? (compact ? model.text("Unmute", "Aç") : model.text("Unmute All", "Sesi Aç"))
                                  : (compact ? model.text("Mute All", "Kes") : model.text("Mute All", "Tümünü Kes"));
    const View label = HStack(VAlign::center, Spacing{4},
                              {
                                  Symbol(allMuted ? "speaker.wave.2.fill" : "speaker.slash.fill")
                                      .font(Font::system(compact ? 9.5 : 10, Weight::bold)),
                                  Text(title).font(Font::system(compact ? 10 : 10.5, Weight::semibold)).lineLimit(1),
                              })
                           .foreground(tint)
                           .padding(Edges::horizontal, compact ? 7 : 9)
                           .padding(Edges::vertical, compact ? 4 : 5)
                           .background(Capsule().fill(tint.opacity(0.14)))
                           .overlay(Capsule().strokeBorder(tint.opacity(0.42), 0.7).allowsHitTesting(false));
    auto action = [actions = model.actions, allMuted] {
        if (allMuted) {
            runTabAction(actions->unmuteAllAudioApps);
        } else {
            runTabAction(actions->muteAllActiveAudioApps);
        }
    };
    return Button(label, std::move(action)).buttonStyle(plainButtonStyle()).testId("bulkMute");
}

} // namespace notch
