#include "DovuNotchCore/Models/NotchTab.hpp"

#include "Platform/Core/Text/Trimming.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuAsciiCase.hpp"

namespace notch {

std::string title(NotchTab tab, dovu::DovuLanguage language) {
    switch (tab) {
    case NotchTab::suite:
        return dovu::dovuText("Suite", "Paket", std::nullopt, language);
    case NotchTab::media:
        return dovu::dovuText("Media", "Medya", std::nullopt, language);
    case NotchTab::shelf:
        return dovu::dovuText("Shelf", "Raf", std::nullopt, language);
    case NotchTab::mirrorCalendar:
        return dovu::dovuText("Meet & Cam", "Takvim & Ayna", std::nullopt, language);
    }
    return {};
}

std::string_view symbolName(NotchTab tab) {
    switch (tab) {
    case NotchTab::suite:
        return "sparkles.rectangle.stack.fill";
    case NotchTab::media:
        return "music.note";
    case NotchTab::shelf:
        return "tray.and.arrow.down.fill";
    case NotchTab::mirrorCalendar:
        return "video.fill";
    }
    return {};
}

std::optional<NotchTab> notchTabFromQueryValue(std::string_view value) {
    struct Word {
        std::string_view word;
        NotchTab tab;
    };
    static constexpr Word words[] = {
        {"suite", NotchTab::suite},
        {"hub", NotchTab::suite},
        {"live", NotchTab::suite},
        {"apps", NotchTab::suite},
        {"media", NotchTab::media},
        {"music", NotchTab::media},
        {"player", NotchTab::media},
        {"shelf", NotchTab::shelf},
        {"drop", NotchTab::shelf},
        {"files", NotchTab::shelf},
        {"mirrorcalendar", NotchTab::mirrorCalendar},
        {"mirror-calendar", NotchTab::mirrorCalendar},
        {"mirror_calendar", NotchTab::mirrorCalendar},
        {"mirror", NotchTab::mirrorCalendar},
        {"calendar", NotchTab::mirrorCalendar},
        {"meet", NotchTab::mirrorCalendar},
        {"cam", NotchTab::mirrorCalendar},
    };
    const std::string key = dovu::lowercasedAscii(platform::trimmed(value));
    for (const auto& entry : words) {
        if (entry.word == key) {
            return entry.tab;
        }
    }
    return std::nullopt;
}

} // namespace notch
