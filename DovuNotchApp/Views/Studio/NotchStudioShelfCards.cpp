// The shelf and privacy section: shelf retention and clearing, the camera mirror switch, the
// calendar's access and the calendars it reads.
#include "DovuNotchApp/Views/Studio/NotchPreferencesStudioView.hpp"
#include "DovuNotchApp/Views/Studio/NotchStudioFonts.hpp"
#include "DovuNotchApp/Views/Tabs/NotchCalendarServerText.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/UI/Controls/Picker.hpp"
#include "Platform/UI/Controls/Toggle.hpp"
#include "Platform/UI/Views/ViewLayer.hpp"
#include "ViruVor/Design/Controls/DovuGlassControls.hpp"
#include "ViruVor/Design/Tokens/DovuGlassTokens.hpp"

namespace notch {

using namespace platform::ui;
namespace tokens = dovu::DovuGlassTokens;
namespace fonts = NotchStudioFonts;

namespace {

// A path as the user knows it: the home folder as "~".
std::string shownPath(const std::filesystem::path& path) {
    const std::string home = platform::AppPaths::homeDirectory().string();
    const std::string text = path.string();
    if (!home.empty() && text.starts_with(home + "/")) {
        return "~" + text.substr(home.size());
    }
    return text;
}

} // namespace

std::string NotchPreferencesStudioView::retentionTitle(std::int64_t hours) const {
    if (hours == 0) {
        return model.text("Never", "Asla");
    }
    const std::string count = std::to_string(hours);
    return model.text(count + " Hours", count + " Saat");
}

std::string NotchPreferencesStudioView::calendarStatusText() const {
    switch (model.calendarPermission) {
    case NotchCalendarPermissionStatus::notDetermined:
        if (auto reason = calendarServerReason(model.calendarServerState, model.language)) {
            return *reason;
        }
        return model.text("Not requested yet (zero popups on launch)", "Henüz istenmedi (açılışta bildirim çıkmaz)");
    case NotchCalendarPermissionStatus::authorized:
        if (auto notice =
                calendarServerNotice(model.calendarServerState, model.calendarServerProblem, model.language)) {
            return *notice;
        }
        return model.text("Connected — showing next 24h meetings",
                          "Bağlı — sonraki 24 saatteki toplantılar gösteriliyor");
    case NotchCalendarPermissionStatus::denied:
        return model.text("Calendar files cannot be read", "Takvim dosyaları okunamıyor");
    case NotchCalendarPermissionStatus::restricted:
        return model.text("Restricted by device policy", "Cihaz politikası tarafından kısıtlandı");
    }
    return {};
}

View NotchPreferencesStudioView::shelfSettingsCard() const {
    auto actions = model.actions;
    std::vector<PickerChoice<std::int64_t>> options;
    for (const std::int64_t hours : retentionHours) {
        options.push_back({hours, retentionTitle(hours)});
    }
    const std::string count = std::to_string(model.shelfItemCount);
    return card(
        12, {
                cardTitle("tray.full.fill", model.text("Drop Shelf Retention", "Sürükle-Bırak Rafı Saklama Süresi")),
                HStack(VAlign::center,
                       {
                           Text(model.text("Auto-expire staged files after", "Raftaki dosyaları otomatik temizle"))
                               .font(fonts::subheadline())
                               .foreground(tokens::textSecondary),
                           Spacer(),
                           Picker<std::int64_t>(
                               "", std::move(options), model.settings.shelfTTLHours,
                               [actions](std::int64_t hours) {
                                   callIfSet(actions->updateSettings,
                                             [hours](NotchSettings& settings) { settings.shelfTTLHours = hours; });
                               },
                               PickerStyle::menu)
                               .frame(Width{130})
                               .testId("retentionPicker"),
                       }),
                HStack(VAlign::center, Spacing{8},
                       {
                           Text(model.text(count + " item(s) currently staged", "Şu an rafta " + count + " öğe var"))
                               .font(fonts::caption())
                               .foreground(tokens::textMuted)
                               .testId("shelfCount"),
                           Spacer(),
                           Button(Text(model.text("Prune Now", "Şimdi Temizle")).lineLimit(1),
                                  [actions] { callIfSet(actions->pruneShelfNow); })
                               .buttonStyle(dovu::DovuGlassButtonStyle(false))
                               .fixedSize()
                               .testId("pruneNow"),
                           Button(Text(model.text("Clear All", "Tümünü Sil")).lineLimit(1),
                                  [actions] { callIfSet(actions->clearShelf); })
                               .buttonStyle(dovu::DovuGlassButtonStyle(false))
                               .fixedSize()
                               .testId("clearAll"),
                       }),
            });
}

View NotchPreferencesStudioView::privacyPermissionsCard() const {
    auto actions = model.actions;
    const auto status = model.calendarPermission;
    View calendarButton;
    if (status == NotchCalendarPermissionStatus::notDetermined) {
        calendarButton = Button(Text(model.text("Grant Access", "İzin Ver")).lineLimit(1),
                                [actions] { callIfSet(actions->requestCalendarAccess); })
                             .buttonStyle(dovu::DovuGlassButtonStyle(true))
                             .fixedSize()
                             .testId("grantAccess");
    } else if (status != NotchCalendarPermissionStatus::authorized && actions->openCalendarSettings) {
        calendarButton = Button(Text(model.text("Open Settings", "Ayarları Aç")).lineLimit(1),
                                [actions] { callIfSet(actions->openCalendarSettings); })
                             .buttonStyle(dovu::DovuGlassButtonStyle(false))
                             .fixedSize()
                             .testId("openSettings");
    }
    std::vector<View> rows{
        cardTitle("hand.raised.fill",
                  model.text("Camera Mirror & Calendar Privacy", "Kamera Aynası & Takvim Gizliliği")),
        settingToggle(
            model.text("Enable Quick Selfie Mirror (activates ONLY when explicitly opened inside Meet & "
                       "Cam tab)",
                       "Hızlı Kamera Aynasını etkinleştir (YALNIZCA Takvim & Ayna sekmesinde manuel "
                       "açıldığında çalışır)"),
            model.settings.mirrorEnabled, [](NotchSettings& s, bool on) { s.mirrorEnabled = on; },
            "toggle:mirrorEnabled"),
        Divider().foreground(tokens::borderSubtle),
        HStack(VAlign::center, Spacing{8},
               {
                   VStack(HAlign::leading, Spacing{2},
                          {
                              Text(model.text("Desktop Calendar & iCalendar Files",
                                              "Masaüstü Takvimi & iCalendar Dosyaları"))
                                  .font(fonts::subheadline().weighted(Weight::semibold))
                                  .foreground(tokens::textPrimary),
                              Text(calendarStatusText())
                                  .font(fonts::caption())
                                  .foreground(tokens::textSecondary)
                                  .testId("calendarStatus"),
                          }),
                   Spacer(),
                   calendarButton,
               }),
    };
    for (const auto& source : model.calendarSources) {
        rows.push_back(calendarSourceRow(source));
    }
    rows.push_back(Button(HStack(VAlign::center, Spacing{4},
                                 {Symbol("plus"), Text(model.text("Add Calendar Files…", "Takvim Dosyası Ekle…"))})
                              .lineLimit(1),
                          [actions] { callIfSet(actions->addCalendarSources); })
                       .buttonStyle(dovu::DovuGlassButtonStyle(false))
                       .fixedSize()
                       .help(model.text(".ics files or vdir folders", ".ics dosyaları veya vdir klasörleri"))
                       .testId("addCalendarSources"));
    return card(14, std::move(rows));
}

// One calendar read: the server's by name, a file or folder by path; the ones the user added
// can be taken away again.
View NotchPreferencesStudioView::calendarSourceRow(const platform::CalendarSourceRecord& source) const {
    using Kind = platform::CalendarSourceRecord::Kind;
    auto actions = model.actions;
    const std::string symbol = source.kind == Kind::server   ? "calendar"
                               : source.kind == Kind::folder ? "folder"
                                                             : "doc.text";
    const std::string name = source.path ? shownPath(*source.path) : source.title;
    std::vector<View> parts{
        Symbol(symbol).font(fonts::caption()).foreground(dovu::accentColor(model.palette)),
        Text(name)
            .font(fonts::caption())
            .foreground(source.isReadable ? tokens::textPrimary : tokens::textMuted)
            .lineLimit(1)
            .testId("calendarSource"),
    };
    if (auto state = calendarSourceState(source, model.language)) {
        parts.push_back(Text(std::move(*state))
                            .font(fonts::caption2())
                            .foreground(source.isReadable ? tokens::textMuted : tokens::warning)
                            .lineLimit(1)
                            .testId("calendarSourceState"));
    }
    parts.push_back(Spacer());
    if (source.isAdded && source.path) {
        const auto path = *source.path;
        parts.push_back(Button(Symbol("xmark").font(fonts::caption().weighted(Weight::semibold)),
                               [actions, path] { callIfSet(actions->removeCalendarSource, path); })
                            .buttonStyle(dovu::DovuGlassButtonStyle(false))
                            .help(model.text("Remove", "Kaldır"))
                            .testId("removeCalendarSource"));
    }
    return HStack(VAlign::center, Spacing{6}, std::move(parts)).testId("calendarSourceRow");
}

} // namespace notch
