#include "DovuNotchApp/Views/Tabs/NotchMediaTabView.hpp"

#include "DovuNotchApp/Views/Island/NotchVariableColorSymbol.hpp"
#include "DovuNotchApp/Views/Tabs/NotchTabColors.hpp"
#include "DovuNotchApp/Views/Tabs/NotchVolumeProgressBar.hpp"
#include "Platform/UI/State/State.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"
#include "ViruVor/Utilities/DovuByteFormatter.hpp"

#include <cmath>

namespace notch {

using namespace platform::ui;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;
using NotchTabColors::accent;

namespace {

// Sizes of the now-playing card in its three forms.
struct CardMetrics {
    double artworkSpacing;
    double artworkSide;
    double artworkRadius;
    double glyphSize;
    double glyphSpacing;
    double capsuleFontSize; // 0: no name capsule
    double columnSpacing;
    double titleSize;
    double subtitleSize;
    double progressSpacing;
    double progressHeight;
    double padding;
    double cornerRadius;
};

constexpr CardMetrics compactMetrics{10, 42, 10, 16, 1, 0, 3, 12.5, 10.5, 2, 3.5, 8, 12};
constexpr CardMetrics standardMetrics{16, 84, 16, 26, 6, 9.5, 8, 14.5, 11.5, 4, 5, 12, 14};
constexpr CardMetrics minimalMetrics{12, 64, 12, 20, 3, 8.5, 5, 14.5, 11.5, 4, 5, 12, 14};

View progressBar(double progress, double height) {
    return GeometryReader([progress, height](Size size) {
               return ZStack(Alignment::leading,
                             {
                                 Capsule().fill(tokens::surface2),
                                 Capsule()
                                     .fill(accent)
                                     .frame(Width{std::max(size.width * progress, 4.0)}, Height{height})
                                     .testId("progressFill"),
                             })
                   .frame(Width{size.width}, Height{height}, Alignment::leading);
           })
        .frame(Height{height})
        .testId("progressBar");
}

// The bar and, with `times`, the elapsed and total times under it, for the track at `now` (none:
// where it was read).
View playbackProgress(const NotchMediaTrack& track, std::optional<platform::SystemTime> now, const CardMetrics& m,
                      bool times) {
    return VStack(
        HAlign::center, Spacing{m.progressSpacing},
        {
            progressBar(now ? track.progressAt(*now) : track.progress(), m.progressHeight),
            If(times,
               [&] {
                   const double elapsed = now ? track.elapsedSecondsAt(*now) : track.elapsedSeconds;
                   const Font font = Font::system(9.5, Weight::regular, FontDesign::monospaced);
                   return HStack(VAlign::center,
                                 {
                                     Text(NotchMediaTabView::timeLabel(elapsed)).font(font).testId("elapsedTime"),
                                     Spacer(),
                                     Text(NotchMediaTabView::timeLabel(track.durationSeconds))
                                         .font(font)
                                         .testId("totalTime"),
                                 })
                       .foreground(tokens::textMuted);
               }),
        });
}

} // namespace

bool NotchMediaTabView::hasActiveAudioApps() const {
    return !model.activeAudioApps.empty();
}

std::string NotchMediaTabView::subtitle(const NotchMediaTrack& track) {
    std::string result;
    for (const std::string* part : {&track.artist, &track.album}) {
        if (part->empty()) {
            continue;
        }
        if (!result.empty()) {
            result += " \u00B7 ";
        }
        result += *part;
    }
    return result;
}

std::string NotchMediaTabView::timeLabel(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        return "--:--";
    }
    return dovu::DovuByteFormatter::formatDuration(seconds);
}

View NotchMediaTabView::body() const {
    return WithState(std::string(),
                     [view = *this](State<std::string> trackBesideAudio) { return view.content(trackBesideAudio); });
}

View NotchMediaTabView::content(const State<std::string>& trackBesideAudio) const {
    const bool hasTrack = model.mediaTrack && model.mediaTrack->hasContent();
    const std::string track = hasTrack ? model.mediaTrack->sourceApp + '\n' + model.mediaTrack->title : std::string();
    if (!hasTrack || hasActiveAudioApps()) {
        trackBesideAudio.set(track);
    }
    // A paused player's stream leaves the audio list: its card keeps the form and the place it
    // had beside the audio controls, so play and pause stay under the pointer.
    if (hasTrack && trackBesideAudio.get() == track) {
        const bool minimal = !model.isStandardDensity();
        return VStack(HAlign::center, Spacing{minimal ? 5.0 : 8.0},
                      {activeTrackView(*model.mediaTrack, minimal),
                       hasActiveAudioApps() ? activeAudioCompactStrip() : audioStripPlace()});
    }
    if (hasTrack) {
        return activeTrackView(*model.mediaTrack, false);
    }
    if (hasActiveAudioApps()) {
        return activeAudioMixerCard();
    }
    return idleMediaView();
}

View NotchMediaTabView::activeTrackView(const NotchMediaTrack& track, bool compactForMixer) const {
    const CardMetrics& m = compactForMixer             ? compactMetrics
                           : model.isStandardDensity() ? standardMetrics
                                                       : minimalMetrics;
    const auto actions = model.actions;
    auto transport = [&](bool compact) {
        return std::vector<View>{
            transportButton("backward.fill", false, compact,
                            [actions] { runTabAction(actions->performMediaAction, NotchMediaAction::previousTrack); })
                .accessibilityLabel(model.text("Previous track", "Önceki parça")),
            transportButton(track.isPlaying ? "pause.fill" : "play.fill", true, compact,
                            [actions] { runTabAction(actions->performMediaAction, NotchMediaAction::playPause); })
                .accessibilityLabel(track.isPlaying ? model.text("Pause", "Duraklat") : model.text("Play", "Oynat")),
            transportButton("forward.fill", false, compact,
                            [actions] { runTabAction(actions->performMediaAction, NotchMediaAction::nextTrack); })
                .accessibilityLabel(model.text("Next track", "Sonraki parça")),
        };
    };

    const Font glyphFont = Font::system(m.glyphSize, Weight::semibold);
    const View glyph = (track.isPlaying ? variableColorSymbol("waveform", glyphFont, accent)
                                        : Symbol("music.note").font(glyphFont).foreground(accent))
                           .testId("artworkGlyph");
    const View artwork =
        ZStack(
            {
                RoundedRectangle(m.artworkRadius)
                    .fill(
                        LinearGradient{Gradient{{{NotchTabColors::artworkTop, 0}, {NotchTabColors::artworkBottom, 1}}},
                                       UnitPoint::topLeading, UnitPoint::bottomTrailing})
                    .overlay(
                        RoundedRectangle(m.artworkRadius).strokeBorder(accent.opacity(0.35), 1).allowsHitTesting(false))
                    .frame(Width{m.artworkSide}, Height{m.artworkSide}),
                VStack(HAlign::center, Spacing{m.glyphSpacing},
                       {
                           glyph,
                           If(!compactForMixer,
                              [&] {
                                  return Text(track.sourceApp)
                                      .font(Font::system(m.capsuleFontSize, Weight::bold))
                                      .foreground(tokens::textSecondary)
                                      .padding(Edges::horizontal, 6)
                                      .padding(Edges::vertical, 1.5)
                                      .background(Capsule().fill(Color::black.opacity(0.35)))
                                      .testId("sourceCapsule");
                              }),
                       }),
            })
            .testId("artwork");

    const std::string sub = subtitle(track);
    const View titleRow =
        HStack(VAlign::center, Spacing{8},
               {
                   VStack(HAlign::leading, Spacing{1},
                          {
                              Text(track.title)
                                  .font(Font::system(m.titleSize, Weight::bold))
                                  .foreground(tokens::textPrimary)
                                  .lineLimit(1)
                                  .testId("trackTitle"),
                              If(!sub.empty(),
                                 [&] {
                                     return Text(sub)
                                         .font(Font::system(m.subtitleSize))
                                         .foreground(tokens::textSecondary)
                                         .lineLimit(1)
                                         .testId("trackSubtitle");
                                 }),
                          })
                       .frame(Frame::fillWidth(Alignment::leading)),
                   If(compactForMixer, [&] { return HStack(VAlign::center, Spacing{6}, transport(true)); }),
               });

    // A playing track's time runs on by itself once a second: only the bar and the times are
    // drawn again then, and the card is not built again for it.
    const bool times = !compactForMixer;
    const bool runsOn = track.isPlaying && track.positionReadAt && model.clock && (times || track.durationSeconds > 0);
    const View progressBlock = runsOn ? TimelineView(TimelineSchedule::periodic(1),
                                                     [track, m, times, clock = model.clock](double) {
                                                         return playbackProgress(track, clock(), m, times);
                                                     })
                                      : playbackProgress(track, std::nullopt, m, times);

    const View controlsRow = If(!compactForMixer, [&] {
        std::vector<View> row = transport(false);
        row.push_back(Spacer());
        if (track.volume) {
            row.push_back(NotchVolumeProgressBar{
                *track.volume, accent, [actions](double value) { runTabAction(actions->setDovuMusicVolume, value); }}
                              .body()
                              .accessibilityLabel(model.text("Volume", "Ses"))
                              .frame(Width{112}));
        }
        row.push_back(Button(Symbol("arrow.clockwise")
                                 .font(Font::system(11, Weight::semibold))
                                 .foreground(tokens::textSecondary)
                                 .frame(Width{26}, Height{26})
                                 .background(Circle().fill(tokens::surface1)),
                             [actions] { runTabAction(actions->refreshMedia); })
                          .buttonStyle(plainButtonStyle())
                          .help(model.text("Refresh player state", "Oynatıcı durumunu yenile"))
                          .testId("refreshButton"));
        return HStack(VAlign::center, Spacing{12}, std::move(row)).testId("controlsRow");
    });

    return HStack(VAlign::center, Spacing{m.artworkSpacing},
                  {
                      artwork,
                      VStack(HAlign::leading, Spacing{m.columnSpacing}, {titleRow, progressBlock, controlsRow})
                          .frame(Frame::fillWidth(Alignment::leading)),
                  })
        .padding(m.padding)
        .background(RoundedRectangle(m.cornerRadius).fill(tokens::surface1))
        .overlay(RoundedRectangle(m.cornerRadius).strokeBorder(tokens::borderSubtle, 0.8).allowsHitTesting(false))
        .testId(compactForMixer ? "compactTrackCard" : "trackCard");
}

View NotchMediaTabView::transportButton(std::string symbol, bool prominent, bool compact,
                                        std::function<void()> action) const {
    const double symbolSize = prominent ? (compact ? 11 : 14) : (compact ? 9.5 : 12);
    const double diameter = prominent ? (compact ? 26 : 34) : (compact ? 22 : 28);
    const View label = Symbol(symbol)
                           .font(Font::system(symbolSize, Weight::bold))
                           .foreground(prominent ? Color::black.opacity(0.92) : tokens::textPrimary)
                           .frame(Width{diameter}, Height{diameter})
                           .background(Circle().fill(prominent ? Color::white.opacity(0.95) : tokens::surface2));
    return Button(label, std::move(action)).buttonStyle(plainButtonStyle()).testId("transport:" + symbol);
}

View NotchMediaTabView::idleMediaView() const {
    const auto actions = model.actions;
    const std::string explanation =
        model.isDovuMixerInstalled
            ? model.text(
                  "Play audio in any app (Chrome, Firefox, Spotify, Zoom) to mute or control it here via DovuMixer.",
                  "Herhangi bir uygulamada (Chrome, Firefox, Spotify, Zoom) ses çaldığında buradan DovuMixer ile "
                  "tek tıkla kesebilirsiniz.")
            : model.text("Start DovuMusic, Spotify or another music player to control playback here. DovuNotch never "
                         "launches media apps behind your back.",
                         "Oynatmayı buradan yönetmek için DovuMusic, Spotify veya başka bir müzik çaları başlatın. "
                         "DovuNotch kapalı uygulamaları asla izinsiz açmaz.");
    return HStack(VAlign::center, Spacing{14},
                  {
                      Symbol("music.quarternote.3")
                          .font(Font::system(26, Weight::semibold))
                          .foreground(accent.opacity(0.8))
                          .frame(Width{54}, Height{54})
                          .background(RoundedRectangle(14).fill(tokens::surface2)),
                      VStack(HAlign::leading, Spacing{4},
                             {
                                 Text(model.text("No Active Player Detected", "Aktif Oynatıcı Algılanmadı"))
                                     .font(Font::system(13.5, Weight::semibold))
                                     .foreground(tokens::textPrimary),
                                 Text(explanation)
                                     .font(Font::system(11))
                                     .foreground(tokens::textSecondary)
                                     .fixedSize(Axes::vertical)
                                     .testId("idleExplanation"),
                             }),
                      Spacer(),
                      Button(HStack(VAlign::center, Spacing{4},
                                    {Symbol("arrow.clockwise"), Text(model.text("Check", "Kontrol Et"))})
                                 .font(Font::system(11, Weight::semibold)),
                             [actions] { runTabAction(actions->refreshMedia); })
                          .buttonStyle(dovu::DovuGlassButtonStyle(false))
                          .testId("checkButton"),
                  })
        .padding(14)
        .frame(Frame::fill())
        .background(RoundedRectangle(14).fill(tokens::surface1))
        .overlay(RoundedRectangle(14).strokeBorder(tokens::borderSubtle, 0.8).allowsHitTesting(false))
        .testId("idleCard");
}

} // namespace notch
