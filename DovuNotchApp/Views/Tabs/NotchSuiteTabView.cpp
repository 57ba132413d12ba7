#include "DovuNotchApp/Views/Tabs/NotchSuiteTabView.hpp"

#include "DovuNotchApp/Views/Tabs/NotchTabColors.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Brand/DovuBrandMark.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace notch {

using namespace platform::ui;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;
using NotchTabColors::accent;
using Tone = NotchSuiteCard::Tone;

namespace {

struct BarMetrics {
    double height;
    Color track;
    double minimumFill;
    double stubOpacity;
    double stubFraction;
};

constexpr BarMetrics standardBar{3.5, tokens::surface2, 6, 0.4, 0.25};
const BarMetrics minimalBar{3, Color::white.opacity(0.08), 5, 0.45, 0.28};

View cardProgressBar(const NotchSuiteCard& card, Color tint, const BarMetrics& m) {
    return GeometryReader([tint, m, progress = card.progress, standby = card.isStandby](Size size) {
               const double w = size.width;
               std::vector<View> layers{Capsule().fill(m.track).frame(Width{w}, Height{m.height})};
               if (progress) {
                   layers.push_back(Capsule()
                                        .fill(tint)
                                        .frame(Width{std::max(*progress * w, m.minimumFill)}, Height{m.height})
                                        .testId("cardFill"));
               } else if (!standby) {
                   layers.push_back(Capsule()
                                        .fill(tint.opacity(m.stubOpacity))
                                        .frame(Width{w * m.stubFraction}, Height{m.height})
                                        .testId("cardStub"));
               }
               return ZStack(Alignment::leading, std::move(layers))
                   .frame(Width{w}, Height{m.height}, Alignment::leading);
           })
        .frame(Height{m.height})
        .testId("cardBar");
}

View cardBackground(const NotchSuiteCard& card, Color tint, double radius, double liveFill) {
    const Color fill = card.isStandby ? Color::white.opacity(0.04) : Color::white.opacity(liveFill);
    const View border = card.isStandby ? RoundedRectangle(radius).strokeBorder(
                                             Color::white.opacity(0.10), StrokeStyle{.lineWidth = 0.75, .dash = {3, 3}})
                                       : RoundedRectangle(radius).strokeBorder(tint.opacity(0.32), 0.85);
    return ZStack({RoundedRectangle(radius).fill(fill), border});
}

std::string cardTestId(const NotchSuiteCard& card) {
    return "suiteCard:" + card.id;
}

} // namespace

Color NotchSuiteTabView::tint(Tone tone) {
    switch (tone) {
    case Tone::neutral:
        return tokens::textSecondary;
    case Tone::active:
        return accent;
    case Tone::success:
        return tokens::success;
    case Tone::warning:
        return tokens::warning;
    case Tone::danger:
        return tokens::danger;
    }
    return tokens::textSecondary;
}

std::string NotchSuiteTabView::shortTitle(const NotchSuiteCard& card) const {
    std::string title = model.text(card.titleEN, card.titleTR);
    for (std::size_t at = title.find("Dovu"); at != std::string::npos; at = title.find("Dovu", at)) {
        title.erase(at, 4);
    }
    return title.empty() ? std::string(card.app.rawValue()) : title;
}

std::string NotchSuiteTabView::secondaryText(const NotchSuiteCard& card) {
    return card.secondaryMetric && !card.secondaryMetric->empty() ? *card.secondaryMetric : " ";
}

bool NotchSuiteTabView::showsQuickLaunchFooter() const {
    return model.settings.showQuickLaunchFooter && !model.discoveredDovuApps.empty();
}

View NotchSuiteTabView::body() const {
    const bool standard = model.isStandardDensity();
    return VStack(HAlign::center, Spacing{standard ? 8.0 : 6.0},
                  {
                      model.suiteCards.empty() ? emptySuiteHubView() : liveCardsGrid(),
                      If(showsQuickLaunchFooter(), [&] { return quickLaunchFooter(); }),
                  });
}

View NotchSuiteTabView::liveCardsGrid() const {
    const bool standard = model.isStandardDensity();
    return ScrollView(HStack(VAlign::top, Spacing{standard ? 9.0 : 7.0},
                             {ForEach(
                                 model.suiteCards, [](const NotchSuiteCard& card) { return card.id; },
                                 [&](const NotchSuiteCard& card) {
                                     return standard ? standardCardView(card) : minimalCardView(card);
                                 })})
                          .padding(Edges::horizontal, 1),
                      Axis::horizontal, false)
        .frame(Frame::fill())
        .testId("suiteRow");
}

View NotchSuiteTabView::standardCardView(const NotchSuiteCard& card) const {
    const Color tone = tint(card.tone);
    const bool standby = card.isStandby;
    const auto actions = model.actions;
    const std::string raw(card.app.rawValue());

    const View header = HStack(VAlign::center, Spacing{6},
                               {
                                   Symbol(card.symbolName)
                                       .font(Font::system(11.5, Weight::semibold))
                                       .foreground(standby ? tokens::textSecondary : tone),
                                   Text(model.text(card.titleEN, card.titleTR))
                                       .font(Font::system(11, Weight::semibold))
                                       .foreground(tokens::textSecondary)
                                       .lineLimit(1),
                                   Spacer(4),
                                   Circle()
                                       .fill(standby ? tokens::textMuted.opacity(0.45) : tone)
                                       .frame(Width{5.5}, Height{5.5})
                                       .testId("statusDot"),
                               });

    View leading = Group({});
    if (standby) {
        leading = Button(HStack(VAlign::center, Spacing{4}, {Symbol("play.fill"), Text(model.text("Start", "Başlat"))})
                             .font(Font::system(9.5, Weight::semibold))
                             .foreground(tokens::textPrimary)
                             .padding(Edges::horizontal, 8)
                             .padding(Edges::vertical, 3.5)
                             .background(Capsule().fill(tokens::surface2)),
                         [actions, card] { runTabAction(actions->triggerSuiteCardAction, card); })
                      .buttonStyle(plainButtonStyle())
                      .testId("startButton");
    } else if (card.quickAction && card.app == dovu::DovuSuiteApp::dovuMusic) {
        auto round = [&](std::string symbol, dovu::DovuSuiteCommandKind kind) {
            return Button(Symbol(symbol)
                              .font(Font::system(9, Weight::bold))
                              .foreground(tokens::textPrimary)
                              .frame(Width{20}, Height{20})
                              .background(Circle().fill(tokens::surface2)),
                          [actions, kind] { runTabAction(actions->sendDovuMusicCommand, kind); })
                .buttonStyle(plainButtonStyle())
                .testId("music:" + symbol);
        };
        const auto& action = *card.quickAction;
        leading = HStack(VAlign::center, Spacing{4},
                         {
                             round("backward.fill", dovu::DovuSuiteCommandKind::musicPreviousTrack)
                                 .accessibilityLabel(model.text("Previous track", "Önceki parça")),
                             Button(HStack(VAlign::center, Spacing{3},
                                           {
                                               Symbol(action.symbolName).font(Font::system(8.5, Weight::bold)),
                                               Text(model.text(action.labelEN, action.labelTR))
                                                   .font(Font::system(9, Weight::semibold))
                                                   .lineLimit(1),
                                           })
                                        .foreground(Color::black.opacity(0.9))
                                        .padding(Edges::horizontal, 6.5)
                                        .padding(Edges::vertical, 3.5)
                                        .background(Capsule().fill(tone)),
                                    [actions, card] { runTabAction(actions->triggerSuiteCardAction, card); })
                                 .buttonStyle(plainButtonStyle())
                                 .testId("quickAction"),
                             round("forward.fill", dovu::DovuSuiteCommandKind::musicNextTrack)
                                 .accessibilityLabel(model.text("Next track", "Sonraki parça")),
                         });
    } else if (card.quickAction) {
        const auto& action = *card.quickAction;
        leading =
            Button(HStack(VAlign::center, Spacing{4},
                          {Symbol(action.symbolName), Text(model.text(action.labelEN, action.labelTR)).lineLimit(1)})
                       .font(Font::system(9.5, Weight::semibold))
                       .foreground(Color::black.opacity(0.9))
                       .padding(Edges::horizontal, 8)
                       .padding(Edges::vertical, 3.5)
                       .background(Capsule().fill(tone)),
                   [actions, card] { runTabAction(actions->triggerSuiteCardAction, card); })
                .buttonStyle(plainButtonStyle())
                .testId("quickAction");
    }
    const View openButton = Button(Symbol("arrow.up.forward.app")
                                       .font(Font::system(10, Weight::semibold))
                                       .foreground(tokens::textSecondary)
                                       .frame(Width{22}, Height{22})
                                       .background(Circle().fill(tokens::surface2)),
                                   [actions, app = card.app] { runTabAction(actions->launchSuiteApp, app); })
                                .buttonStyle(plainButtonStyle())
                                .help(model.text("Open " + raw, raw + " uygulamasını aç"))
                                .testId("openButton");

    return VStack(HAlign::leading, Spacing{5},
                  {
                      header,
                      Text(card.primaryMetric)
                          .font(Font::system(standby ? 14 : 15.5, Weight::bold, FontDesign::rounded))
                          .foreground(standby ? tokens::textSecondary : tokens::textPrimary)
                          .lineLimit(1)
                          .minimumScaleFactor(0.85),
                      Text(secondaryText(card))
                          .font(Font::system(9.5, Weight::regular, FontDesign::monospaced))
                          .foreground(tokens::textMuted)
                          .lineLimit(1)
                          .minimumScaleFactor(0.82)
                          .testId("secondaryMetric"),
                      cardProgressBar(card, tone, standardBar).padding(Edges::top, 1),
                      Spacer(2),
                      HStack(VAlign::center, Spacing{6}, {leading, Spacer(0), openButton}).testId("actionRow"),
                  })
        .frame(Frame::fill(Alignment::topLeading))
        .padding(10)
        .frame(Width{174}, Height{112})
        .background(cardBackground(card, tone, 12, 0.06))
        .testId(cardTestId(card));
}

View NotchSuiteTabView::minimalCardView(const NotchSuiteCard& card) const {
    const Color tone = tint(card.tone);
    const bool standby = card.isStandby;
    const std::string raw(card.app.rawValue());
    const View label = VStack(HAlign::leading, Spacing{4},
                              {
                                  HStack(VAlign::center, Spacing{5},
                                         {
                                             Symbol(card.symbolName)
                                                 .font(Font::system(10.5, Weight::semibold))
                                                 .foreground(standby ? tokens::textSecondary : tone),
                                             Text(shortTitle(card))
                                                 .font(Font::system(10.5, Weight::semibold))
                                                 .foreground(tokens::textSecondary)
                                                 .lineLimit(1)
                                                 .testId("shortTitle"),
                                             Spacer(2),
                                             Circle()
                                                 .fill(standby ? tokens::textMuted.opacity(0.45) : tone)
                                                 .frame(Width{5}, Height{5})
                                                 .testId("statusDot"),
                                         }),
                                  Text(card.primaryMetric)
                                      .font(Font::system(standby ? 12.5 : 14.5, Weight::bold, FontDesign::rounded))
                                      .foreground(standby ? tokens::textSecondary : tokens::textPrimary)
                                      .lineLimit(1)
                                      .minimumScaleFactor(0.82),
                                  Text(secondaryText(card))
                                      .font(Font::system(9.5, Weight::regular, FontDesign::monospaced))
                                      .foreground(tokens::textMuted)
                                      .lineLimit(1)
                                      .minimumScaleFactor(0.8)
                                      .testId("secondaryMetric"),
                                  Spacer(1),
                                  cardProgressBar(card, tone, minimalBar),
                              })
                           .frame(Frame::fill(Alignment::topLeading))
                           .padding(Edges::horizontal, 9)
                           .padding(Edges::vertical, 8)
                           .frame(Width{138}, Height{74})
                           .background(cardBackground(card, tone, 11, 0.07));
    const std::string help =
        standby ? model.text("Launch " + raw + " for live telemetry", "Canlı veri için " + raw + " uygulamasını başlat")
                : raw;
    return Button(label, [actions = model.actions, card] { runTabAction(actions->triggerSuiteCardAction, card); })
        .buttonStyle(plainButtonStyle())
        .help(help)
        .testId(cardTestId(card));
}

View NotchSuiteTabView::emptySuiteHubView() const {
    return HStack(VAlign::center, Spacing{12},
                  {
                      dovu::DovuBrandMark{.size = 32, .style = dovu::DovuBrandMarkStyle::zizivoSuite()}.body(),
                      VStack(HAlign::leading, Spacing{3},
                             {
                                 Text(model.text("Ruvazevu Live Telemetry Hub", "Ruvazevu Canlı Telemetri Merkezi"))
                                     .font(Font::system(13, Weight::bold))
                                     .foreground(tokens::textPrimary),
                                 Text(model.text("Live cards appear automatically when DovuPulse, DovuRAM, DovuKill, "
                                                 "DovuWake or sibling apps are active.",
                                                 "DovuPulse, DovuRAM, DovuKill, DovuWake veya kardeş uygulamalar "
                                                 "çalışırken canlı kartlar otomatik görünür."))
                                     .font(Font::system(11))
                                     .foreground(tokens::textSecondary)
                                     .fixedSize(Axes::vertical)
                                     .testId("hubDescription"),
                             }),
                      Spacer(),
                  })
        .padding(12)
        .frame(Frame::fill())
        .background(RoundedRectangle(13).fill(tokens::surface1))
        .overlay(RoundedRectangle(13).strokeBorder(tokens::borderSubtle, 0.8).allowsHitTesting(false))
        .testId("suiteHub");
}

View NotchSuiteTabView::quickLaunchFooter() const {
    const auto actions = model.actions;
    const View search =
        Button(HStack(VAlign::center, Spacing{4},
                      {
                          Symbol("magnifyingglass").font(Font::system(9.5, Weight::bold)).foreground(accent),
                          Text(model.text("Search", "Ara"))
                              .font(Font::system(10, Weight::semibold))
                              .foreground(tokens::textPrimary),
                          Text(std::to_string(model.discoveredDovuApps.size()))
                              .font(Font::system(9, Weight::bold, FontDesign::monospaced))
                              .foreground(accent.opacity(0.9))
                              .testId("appCount"),
                      })
                   .padding(Edges::horizontal, 8)
                   .padding(Edges::vertical, 3.5)
                   .background(Capsule().fill(accent.opacity(0.16)))
                   .overlay(Capsule().strokeBorder(accent.opacity(0.45), 0.7).allowsHitTesting(false)),
               [actions] { runTabAction(actions->openSearch); })
            .buttonStyle(plainButtonStyle())
            .help(model.text("Search all installed Ruvazevu apps", "Kurulu tüm Ruvazevu uygulamalarında ara"))
            .testId("footerSearch");
    auto chip = [&](const DiscoveredDovuApp& app) {
        std::optional<Bitmap> icon = model.appIcon ? model.appIcon(app) : std::nullopt;
        const View iconView =
            icon ? View(Image(*icon).resizable().interpolation(Interpolation::high).aspectRatio(ContentMode::fit))
                 : View(Group({}));
        const View label =
            HStack(VAlign::center, Spacing{4},
                   {
                       iconView.frame(Width{13}, Height{13}),
                       Text(app.shortName)
                           .font(Font::system(10, Weight::medium))
                           .foreground(tokens::textPrimary)
                           .lineLimit(1)
                           .fixedSize(Axes::horizontal),
                       If(app.isRunning,
                          [] {
                              return Circle().fill(tokens::success).frame(Width{4.5}, Height{4.5}).testId("runningDot");
                          }),
                   })
                .padding(Edges::horizontal, 7.5)
                .padding(Edges::vertical, 3.5)
                .background(Capsule().fill(app.isRunning ? accent.opacity(0.18) : tokens::surface1))
                .overlay(Capsule()
                             .strokeBorder(app.isRunning ? accent.opacity(0.45) : tokens::borderSubtle, 0.7)
                             .allowsHitTesting(false));
        return Button(label, [actions, app] { runTabAction(actions->launchDiscoveredApp, app); })
            .buttonStyle(plainButtonStyle())
            .help(app.version ? app.name + " v" + *app.version : app.name)
            .testId("appChip:" + app.name);
    };
    return HStack(VAlign::center, Spacing{6},
                  {
                      search,
                      ScrollView(HStack(VAlign::center, Spacing{5.5},
                                        {ForEach(
                                            model.discoveredDovuApps,
                                            [](const DiscoveredDovuApp& app) { return app.id; }, chip)})
                                     .padding(Edges::trailing, 18),
                                 Axis::horizontal, false)
                          .frame(Frame::fillWidth(Alignment::leading))
                          .fixedSize(Axes::vertical)
                          // The last 8 % fades out; the trailing padding lets the last chip clear it.
                          .mask(LinearGradient{Gradient({{Color::black, 0}, {Color::black, 0.92}, {Color::clear, 1}}),
                                               UnitPoint::leading, UnitPoint::trailing})
                          .testId("footerChips"),
                  })
        .testId("quickLaunchFooter");
}

} // namespace notch
