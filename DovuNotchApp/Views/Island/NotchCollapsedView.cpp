#include "DovuNotchApp/Views/Island/NotchCollapsedView.hpp"

#include "DovuNotchApp/Views/Island/NotchIslandColors.hpp"
#include "DovuNotchApp/Views/Island/NotchVariableColorSymbol.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <algorithm>

namespace notch {

using namespace platform::ui;
namespace tokens = dovu::DovuGlassTokens;
using NotchIslandColors::accent;

namespace {

bool isAlert(const NotchSuiteCard& card) {
    return card.tone == NotchSuiteCard::Tone::warning || card.tone == NotchSuiteCard::Tone::danger;
}

} // namespace

View NotchCollapsedView::body() const {
    const View label = (model.isNotchDisplay() ? hardwareNotchLayout() : floatingPillLayout())
                           .frame(Frame::fill())
                           .contentShape(Rectangle());
    return Button(label, [actions = model.actions] { runIfSet(actions->toggleIsland); })
        .buttonStyle(plainButtonStyle())
        .testId("collapsedIsland");
}

View NotchCollapsedView::hardwareNotchLayout() const {
    if (!isPeek() && model.settings.collapsedStyle == NotchCollapsedStyle::flushHidden) {
        return View(Color::clear);
    }
    const double gap = std::max(model.geometry.notchRect.width + 4, minimumNotchGap);
    const double outer = isPeek() ? 12 : 4;
    return HStack(VAlign::center, Spacing{0},
                  {
                      leftIndicator()
                          .padding(Edges::leading, outer)
                          .padding(Edges::trailing, 4)
                          .frame(Frame::fill(isPeek() ? Alignment::leading : Alignment::center))
                          .testId("leftWing"),
                      Rectangle().fill(Color::clear).frame(Width{gap}, Height{1}).testId("notchGap"),
                      rightIndicator()
                          .padding(Edges::leading, 4)
                          .padding(Edges::trailing, outer)
                          .frame(Frame::fill(isPeek() ? Alignment::trailing : Alignment::center))
                          .testId("rightWing"),
                  });
}

View NotchCollapsedView::floatingPillLayout() const {
    const bool headline = isPeek() && model.primaryPeekHeadline.has_value();
    return HStack(VAlign::center, Spacing{8},
                  {
                      leftIndicator(),
                      Text(headline ? *model.primaryPeekHeadline : std::string("DovuNotch"))
                          .font(Font::system(11, Weight::semibold))
                          .foreground(headline ? tokens::textPrimary : tokens::textSecondary)
                          .lineLimit(1)
                          .truncation(TruncationMode::tail),
                      Spacer(4),
                      rightIndicator(headline ? model.primaryPeekHeadline : std::nullopt),
                  })
        .padding(Edges::horizontal, 12);
}

View NotchCollapsedView::leftIndicator() const {
    const auto alert = std::find_if(model.suiteCards.begin(), model.suiteCards.end(), isAlert);
    if (alert != model.suiteCards.end()) {
        const Color tint = alert->tone == NotchSuiteCard::Tone::danger ? tokens::danger : tokens::warning;
        return HStack(Spacing{4},
                      {
                          Circle().fill(tint).frame(Width{6}, Height{6}),
                          If(isPeek(),
                             [&] {
                                 return Symbol(alert->symbolName)
                                     .font(Font::system(10.5, Weight::semibold))
                                     .foreground(tint);
                             }),
                      })
            .testId("alertMarker");
    }
    if (model.mediaTrack && model.mediaTrack->isPlaying) {
        return HStack(Spacing{2}, {variableColorSymbol("waveform", Font::system(10.5, Weight::semibold), accent)});
    }
    const auto& apps = model.activeAudioApps;
    if (std::any_of(apps.begin(), apps.end(), [](const NotchActiveAudioApp& app) { return app.isMuted; })) {
        return Symbol("speaker.slash.fill").font(Font::system(9.5, Weight::semibold)).foreground(tokens::danger);
    }
    if (std::any_of(apps.begin(), apps.end(), [](const NotchActiveAudioApp& app) { return app.isPlayingAudio; })) {
        return variableColorSymbol("waveform", Font::system(10, Weight::semibold), tokens::success);
    }
    if (!model.shelfItems.empty() && isPeek()) {
        return Symbol("tray.full.fill").font(Font::system(10.5, Weight::semibold)).foreground(accent);
    }
    return Circle()
        .fill(accent.opacity(model.suiteCards.empty() ? 0.38 : 0.85))
        .frame(Width{5.5}, Height{5.5})
        .testId("restDot");
}

View NotchCollapsedView::rightIndicator(const std::optional<std::string>& shownBeside) const {
    const auto repeats = [&](const std::string& text) { return shownBeside == text; };
    if (!isPeek()) {
        if (model.shelfItems.empty()) {
            return Symbol("chevron.down").font(Font::system(8.5, Weight::bold)).foreground(tokens::textMuted);
        }
        return Text(std::to_string(model.shelfItems.size()))
            .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
            .foreground(accent);
    }
    const auto& meeting = model.nextImminentMeeting;
    if (meeting && !repeats(meeting->countdownLabel(model.now, model.language) + " \u00B7 " + meeting->title)) {
        return Text(meeting->countdownLabel(model.now, model.language))
            .font(Font::system(10, Weight::bold, FontDesign::monospaced))
            .foreground(tokens::warning)
            .lineLimit(1);
    }
    if (!model.suiteCards.empty() && !repeats(model.suiteCards.front().primaryMetric)) {
        return Text(model.suiteCards.front().primaryMetric)
            .font(Font::system(10, Weight::semibold, FontDesign::monospaced))
            .foreground(accent)
            .lineLimit(1);
    }
    if (model.mediaTrack && model.mediaTrack->isPlaying && !repeats(model.mediaTrack->title)) {
        return Text(model.mediaTrack->title)
            .font(Font::system(10, Weight::medium))
            .foreground(tokens::textPrimary)
            .lineLimit(1)
            .frame(Frame{.maxWidth = 96, .alignment = Alignment::trailing})
            .testId("trackTitle");
    }
    return Symbol("rectangle.topthird.inset.filled")
        .font(Font::system(10, Weight::semibold))
        .foreground(tokens::textSecondary);
}

} // namespace notch
