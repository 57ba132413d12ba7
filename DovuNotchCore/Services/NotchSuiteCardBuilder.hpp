#pragma once

#include "DovuNotchCore/Models/NotchSuiteCard.hpp"
#include "DovuNotchCore/Services/NotchFallbackStatus.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuKillLiveStatus.hpp"
#include "ViruVor/System/DovuLiveActivityTile.hpp"
#include "ViruVor/System/DovuPulseLiveStatus.hpp"
#include "ViruVor/System/DovuRAMLiveStatus.hpp"
#include "ViruVor/System/DovuVirtualMemorySummary.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace notch {

// What each built-in suite card says: texts, metrics, tone, priority, bar and quick action.
// Every builder reads only its arguments and returns a complete live card whose id is its app's
// raw value. Quick actions come only from these fixed tables: a tile picks its app, never a
// command of its own.
struct NotchSuiteCardBuilder {
    // Decimal units for the memory cards: "999 B", "1000.0 KB", "1 MB", "9.5 GB", "12 GB",
    // "2.0 TB"; negative counts read "0 B".
    static std::string compactBytes(std::int64_t bytes);

    // The action a tile of this app offers; absent for apps without one.
    static std::optional<NotchSuiteQuickAction> defaultQuickAction(const dovu::DovuLiveActivityTile& tile);
    // The tile's own texts and figures with its app's default action.
    static NotchSuiteCard buildTileCard(const dovu::DovuLiveActivityTile& tile);

    static NotchSuiteCard buildRAMCard(const dovu::DovuRAMLiveStatus& status, dovu::DovuLanguage language);
    // All texts are the same in every language.
    static NotchSuiteCard buildPulseCard(const dovu::DovuPulseLiveStatus& status);
    static NotchSuiteCard buildKillCard(const dovu::DovuKillLiveStatus& status, dovu::DovuLanguage language);

    static NotchSuiteCard buildFallbackRAMCard(const dovu::DovuVirtualMemorySummary& summary,
                                               dovu::DovuLanguage language);
    static NotchSuiteCard buildFallbackCPUCard(const NotchFallbackCPUStatus& status, dovu::DovuLanguage language);
    static NotchSuiteCard buildFallbackBatteryCard(const NotchFallbackBatteryStatus& status,
                                                   dovu::DovuLanguage language);

    // "Focus Timer" for the focus app; the raw value without "Dovu" for apps not in the table.
    static std::string standbySubtitle(dovu::DovuSuiteApp app, dovu::DovuLanguage language);
    // The quiet card of a pinned app at `orderIndex` in the user's list.
    static NotchSuiteCard buildStandbyCard(dovu::DovuSuiteApp app, std::size_t orderIndex, bool isRunning,
                                           dovu::DovuLanguage language);
};

} // namespace notch
