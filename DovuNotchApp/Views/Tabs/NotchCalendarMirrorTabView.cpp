#include "DovuNotchApp/Views/Tabs/NotchCalendarMirrorTabView.hpp"

#include "DovuNotchApp/Views/Tabs/NotchCalendarServerText.hpp"
#include "DovuNotchApp/Views/Tabs/NotchTabColors.hpp"
#include "Platform/Core/Network/Url.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

#include <chrono>
#include <ctime>

namespace notch {

using namespace platform::ui;
using platform::Size;
namespace tokens = dovu::DovuGlassTokens;
using NotchTabColors::accent;

namespace {

std::tm localParts(platform::SystemTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return local;
}

std::string formatted(const std::tm& parts, const char* pattern) {
    char text[32];
    std::strftime(text, sizeof text, pattern, &parts);
    return text;
}

} // namespace

std::string NotchCalendarMirrorTabView::timeRangeLabel(const NotchCalendarEvent& event, platform::SystemTime now) {
    const auto start = localParts(event.startDate);
    const auto today = localParts(now);
    const bool startsToday =
        start.tm_year == today.tm_year && start.tm_mon == today.tm_mon && start.tm_mday == today.tm_mday;
    return formatted(start, startsToday ? "%H:%M" : "%Y-%m-%d %H:%M") + " \u2013 " +
           formatted(localParts(event.endDate), "%H:%M");
}

bool NotchCalendarMirrorTabView::isJoinableLink(const std::string& link) {
    const auto url = platform::Url::parse(link);
    if (!url) {
        return false;
    }
    return (url->scheme == "https" || url->scheme == "http") && !url->host.empty();
}

View NotchCalendarMirrorTabView::body() const {
    const bool standard = model.isStandardDensity();
    return HStack(
        VAlign::center, Spacing{standard ? 10.0 : 8.0},
        {
            calendarColumn().frame(Frame::fill()),
            mirrorColumn().frame(Frame{
                .minWidth = standard ? 196.0 : 148.0, .maxWidth = standard ? 196.0 : 148.0, .maxHeight = infinity}),
        });
}

View NotchCalendarMirrorTabView::calendarColumn() const {
    const auto actions = model.actions;
    const auto permission = model.calendarPermission;
    const bool authorized = permission == NotchCalendarPermissionStatus::authorized;
    const View header =
        HStack(VAlign::center, {
                                   HStack(VAlign::center, Spacing{4},
                                          {Symbol("calendar"), Text(model.text("Next 24 Hours", "Sonraki 24 Saat"))})
                                       .font(Font::system(11, Weight::semibold))
                                       .foreground(accent),
                                   Spacer(),
                                   If(authorized,
                                      [&] {
                                          return Button(Symbol("arrow.clockwise")
                                                            .font(Font::system(10, Weight::semibold))
                                                            .foreground(tokens::textSecondary),
                                                        [actions] { runTabAction(actions->refreshCalendar); })
                                              .buttonStyle(plainButtonStyle())
                                              .accessibilityLabel(model.text("Refresh calendar", "Takvimi yenile"))
                                              .testId("calendarRefresh");
                                      }),
                               });

    View content = Group({});
    if (permission == NotchCalendarPermissionStatus::notDetermined) {
        std::string subtitle =
            model.text("See upcoming meetings and join Zoom, Meet, Teams or Webex in 1 click.",
                       "Yaklaşan toplantıları görün; Zoom, Meet, Teams veya Webex'e tek tıkla katılın.");
        if (auto reason = calendarServerReason(model.calendarServerState, model.language)) {
            subtitle += " " + *reason;
        }
        content = calendarPermissionCTA(model.text("Connect Calendar Files", "Takvim Dosyalarını Bağla"),
                                        std::move(subtitle), model.text("Allow Access", "İzin Ver"),
                                        [actions] { runTabAction(actions->requestCalendarAccess); });
    } else if (!authorized) {
        content =
            calendarPermissionCTA(model.text("Calendar Access Off", "Takvim İzni Kapalı"),
                                  model.text("Make your calendar files readable, or choose others in Preferences, to "
                                             "show upcoming events.",
                                             "Yaklaşan etkinlikler için takvim dosyalarınızı okunabilir yapın ya da "
                                             "Ayarlar'dan başkalarını seçin."),
                                  model.text("Open Settings", "Ayarları Aç"),
                                  [actions] { runTabAction(actions->openCalendarPrivacySettings); });
    } else if (const auto notice =
                   calendarServerNotice(model.calendarServerState, model.calendarServerProblem, model.language);
               notice && model.calendarEvents.empty()) {
        // Until every calendar answered, an empty list says nothing about the schedule.
        const bool loading = model.calendarServerState == platform::CalendarServerState::connecting ||
                             model.calendarServerState == platform::CalendarServerState::loading;
        content = VStack(HAlign::center, Spacing{4},
                         {
                             loading ? View(ProgressView(std::nullopt, ControlSize::small))
                                     : View(Symbol("exclamationmark.triangle.fill")
                                                .font(Font::system(18))
                                                .foreground(tokens::warning)),
                             Text(*notice)
                                 .font(Font::system(11))
                                 .foreground(tokens::textSecondary)
                                 .multilineTextAlignment(TextAlignment::center)
                                 .fixedSize(Axes::vertical)
                                 .testId("calendarNotice"),
                         })
                      .frame(Frame::fill())
                      .testId("calendarPending");
    } else if (model.calendarEvents.empty()) {
        content = VStack(HAlign::center, Spacing{4},
                         {
                             Symbol("checkmark.seal").font(Font::system(18)).foreground(tokens::success),
                             Text(model.text("Clear schedule for the next 24h", "Önümüzdeki 24 saat için etkinlik yok"))
                                 .font(Font::system(11))
                                 .foreground(tokens::textSecondary),
                         })
                      .frame(Frame::fill())
                      .testId("calendarEmpty");
    } else {
        std::vector<NotchCalendarEvent> shown(model.calendarEvents.begin(),
                                              model.calendarEvents.begin() +
                                                  std::min(shownEventLimit, model.calendarEvents.size()));
        content = ScrollView(VStack(HAlign::center, Spacing{5},
                                    {ForEach(
                                        shown, [](const NotchCalendarEvent& event) { return event.id; },
                                        [&](const NotchCalendarEvent& event) { return eventRow(event); })}),
                             Axis::vertical, false)
                      .testId("eventList");
        if (notice) {
            // The events shown may not be all of them.
            content = VStack(HAlign::leading, Spacing{4},
                             {Text(*notice)
                                  .font(Font::system(9.5))
                                  .foreground(tokens::textMuted)
                                  .lineLimit(2)
                                  .testId("calendarNotice"),
                              content});
        }
    }
    return VStack(HAlign::leading, Spacing{6}, {header, content})
        .padding(10)
        .background(RoundedRectangle(13).fill(tokens::surface1))
        .overlay(RoundedRectangle(13).strokeBorder(tokens::borderSubtle, 0.8).allowsHitTesting(false))
        .testId("calendarColumn");
}

View NotchCalendarMirrorTabView::calendarPermissionCTA(std::string title, std::string subtitle, std::string buttonLabel,
                                                       std::function<void()> action) const {
    return VStack(HAlign::leading, Spacing{6},
                  {
                      Spacer(0),
                      Text(std::move(title)).font(Font::system(12, Weight::bold)).foreground(tokens::textPrimary),
                      Text(std::move(subtitle))
                          .font(Font::system(10.5))
                          .foreground(tokens::textSecondary)
                          .fixedSize(Axes::vertical)
                          .testId("ctaSubtitle"),
                      Button(Text(std::move(buttonLabel)), std::move(action))
                          .buttonStyle(dovu::DovuGlassButtonStyle(true))
                          .padding(Edges::top, 2)
                          .testId("ctaButton"),
                      Spacer(0),
                  })
        .testId("calendarCTA");
}

View NotchCalendarMirrorTabView::eventRow(const NotchCalendarEvent& event) const {
    const bool live = event.startDate <= model.now && model.now < event.endDate;
    // An event that ended since the last fetch has no countdown left: it reads as zero time.
    const std::string countdown = event.countdownLabel(model.now, model.language);
    const auto actions = model.actions;
    std::vector<View> row{
        Text(countdown)
            .font(Font::system(9.5, Weight::bold, FontDesign::monospaced))
            .foreground(live ? Color::black.opacity(0.9) : accent)
            .padding(Edges::horizontal, 6)
            .padding(Edges::vertical, 3)
            .background(RoundedRectangle(6).fill(live ? tokens::success : accent.opacity(0.16)))
            .fixedSize(Axes::horizontal)
            .testId("countdown"),
        VStack(HAlign::leading, Spacing{1},
               {
                   Text(event.title)
                       .font(Font::system(11.5, Weight::semibold))
                       .foreground(tokens::textPrimary)
                       .lineLimit(1),
                   Text(timeRangeLabel(event, model.now))
                       .font(Font::system(9.5, Weight::regular, FontDesign::monospaced))
                       .foreground(tokens::textMuted)
                       .lineLimit(1)
                       // In a narrow row the times shrink a little rather than push the Join
                       // capsule out of the row.
                       .minimumScaleFactor(0.8)
                       .testId("timeRange"),
               }),
        Spacer(4),
    };
    if (event.meetingURL && isJoinableLink(*event.meetingURL)) {
        const std::string link = *event.meetingURL;
        row.push_back(
            Button(HStack(VAlign::center, Spacing{4},
                          {Symbol(std::string(symbolName(event.provider))), Text(model.text("Join", "Katıl"))})
                       .font(Font::system(10, Weight::semibold))
                       .foreground(Color::black.opacity(0.92))
                       .padding(Edges::horizontal, 8)
                       .padding(Edges::vertical, 4)
                       .background(Capsule().fill(accent)),
                   [actions, link] { runTabAction(actions->openMeetingLink, link); })
                .buttonStyle(plainButtonStyle())
                .help(std::string(displayName(event.provider)))
                // The capsule keeps its natural width; the title gives way first.
                .fixedSize()
                .testId("join"));
    }
    return HStack(VAlign::center, Spacing{8}, std::move(row))
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 6)
        .background(RoundedRectangle(9).fill(tokens::surface1))
        .testId("event:" + event.id);
}

View NotchCalendarMirrorTabView::mirrorColumn() const {
    const auto actions = model.actions;
    const bool live = model.isMirrorPreviewActive && model.cameraState == NotchCameraState::running;
    View content = Group({});
    if (live) {
        const View preview = model.cameraPreview ? model.cameraPreview() : View(Color::black);
        content =
            preview.frame(Frame::fill())
                .clip(RoundedRectangle(13))
                .overlay(Button(HStack(VAlign::center, Spacing{4},
                                       {
                                           Circle().fill(tokens::success).frame(Width{6}, Height{6}),
                                           Text(model.text("Stop", "Kapat")).font(Font::system(9.5, Weight::bold)),
                                       })
                                    .foreground(Color::white)
                                    .padding(Edges::horizontal, 8)
                                    .padding(Edges::vertical, 4)
                                    .background(Capsule().fill(Color::black.opacity(0.72))),
                                [actions] { runTabAction(actions->stopMirrorPreview); })
                             .buttonStyle(plainButtonStyle())
                             .testId("mirrorStop")
                             .padding(7),
                         Alignment::topTrailing)
                .testId("mirrorPreview");
    } else {
        content = mirrorStandbyOverlay();
    }
    return ZStack({content})
        .background(RoundedRectangle(13).fill(tokens::surface1))
        .overlay(RoundedRectangle(13)
                     .strokeBorder(model.isMirrorPreviewActive ? accent.opacity(0.6) : tokens::borderSubtle, 0.9)
                     .allowsHitTesting(false)
                     .testId("mirrorBorder"))
        .onDisappear([actions] { runTabAction(actions->stopMirrorPreview); })
        .testId("mirrorColumn");
}

View NotchCalendarMirrorTabView::mirrorStandbyOverlay() const {
    const bool standard = model.isStandardDensity();
    const bool enabled = model.settings.mirrorEnabled;
    const auto state = model.cameraState;
    const auto actions = model.actions;
    auto line = [](std::string text, Color color) {
        return Text(std::move(text))
            .font(Font::system(9.5))
            .foreground(color)
            .multilineTextAlignment(TextAlignment::center);
    };
    View rows = Group({});
    if (!enabled) {
        rows = line(model.text("Disabled in Preferences", "Ayarlar'da kapalı"), tokens::textMuted);
    } else if (state == NotchCameraState::permissionDenied) {
        rows = Button(Text(model.text("Camera Settings", "Kamera Ayarları")),
                      [actions] { runTabAction(actions->openCameraPrivacySettings); })
                   .buttonStyle(dovu::DovuGlassButtonStyle(false))
                   .testId("cameraSettings");
    } else if (state == NotchCameraState::unavailable) {
        rows = line(model.text("No camera detected", "Kamera bulunamadı"), tokens::warning).testId("noCamera");
    } else if (state == NotchCameraState::requestingPermission) {
        rows = ProgressView(std::nullopt, ControlSize::small).testId("cameraProgress");
    } else {
        rows = VStack(HAlign::center, Spacing{standard ? 7.0 : 4.0},
                      {
                          Button(HStack(VAlign::center, Spacing{4},
                                        {Symbol("video.fill"), Text(model.text("Check Camera", "Kamerayı Aç"))})
                                     .font(Font::system(10, Weight::semibold)),
                                 [actions] { runTabAction(actions->toggleMirrorPreview); })
                              .buttonStyle(dovu::DovuGlassButtonStyle(true))
                              .testId("checkCamera"),
                          If(standard,
                             [&] {
                                 return line(model.text("Auto-stops on collapse", "Kapanınca anında kesilir"),
                                             tokens::textMuted)
                                     .testId("mirrorFootnote");
                             }),
                      });
    }
    return VStack(HAlign::center, Spacing{standard ? 7.0 : 4.0},
                  {
                      Symbol(state == NotchCameraState::permissionDenied ? "video.slash.fill" : "camera.viewfinder")
                          .font(Font::system(standard ? 22 : 17, Weight::semibold))
                          .foreground(enabled ? accent : tokens::textMuted)
                          .testId("mirrorIcon"),
                      Text(model.text("Quick Mirror", "Hızlı Ayna"))
                          .font(Font::system(standard ? 11.5 : 10.5, Weight::bold))
                          .foreground(tokens::textPrimary)
                          .testId("mirrorTitle"),
                      rows,
                  })
        .padding(standard ? 10 : 7)
        .frame(Frame::fill())
        .testId("mirrorStandby");
}

} // namespace notch
