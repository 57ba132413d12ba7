#include "DovuNotchApp/Views/Tabs/NotchCalendarServerText.hpp"

#include "ViruVor/Localization/DovuText.hpp"

namespace notch {

std::optional<std::string> calendarServerReason(platform::CalendarServerState state, dovu::DovuLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) {
        return dovu::dovuText(en, tr, std::nullopt, language);
    };
    switch (state) {
    case platform::CalendarServerState::connecting:
        return text("Connecting to the desktop calendar…", "Masaüstü takvimine bağlanılıyor…");
    case platform::CalendarServerState::noSessionBus:
        return text("No session bus, so the desktop calendar cannot be reached.",
                    "Oturum veri yolu yok; masaüstü takvimine ulaşılamıyor.");
    case platform::CalendarServerState::unavailable:
        return text("The desktop calendar server (Evolution Data Server) is not available.",
                    "Masaüstü takvim sunucusu (Evolution Data Server) kullanılamıyor.");
    case platform::CalendarServerState::loading:
    case platform::CalendarServerState::calendarsUnreachable:
    case platform::CalendarServerState::absent:
    case platform::CalendarServerState::connected:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> calendarServerNotice(platform::CalendarServerState state, const std::string& problem,
                                                dovu::DovuLanguage language) {
    switch (state) {
    case platform::CalendarServerState::connecting:
    case platform::CalendarServerState::loading:
        return dovu::dovuText("Loading calendars…", "Takvimler yükleniyor…", std::nullopt, language);
    case platform::CalendarServerState::calendarsUnreachable:
    case platform::CalendarServerState::noSessionBus:
    case platform::CalendarServerState::unavailable: {
        auto text =
            dovu::dovuText("Calendar server not reachable", "Takvim sunucusuna ulaşılamıyor", std::nullopt, language);
        return problem.empty() ? text : text + ": " + problem;
    }
    case platform::CalendarServerState::absent:
    case platform::CalendarServerState::connected:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> calendarSourceState(const platform::CalendarSourceRecord& source,
                                               dovu::DovuLanguage language) {
    if (!source.isReadable) {
        auto text = dovu::dovuText("cannot be read", "okunamıyor", std::nullopt, language);
        return source.problem.empty() ? text : text + ": " + source.problem;
    }
    if (source.isLoading) {
        return dovu::dovuText("loading…", "yükleniyor…", std::nullopt, language);
    }
    return std::nullopt;
}

} // namespace notch
