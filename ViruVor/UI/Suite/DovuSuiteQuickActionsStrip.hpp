#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuKillLiveStatus.hpp"
#include "ViruVor/System/DovuSuiteApp.hpp"
#include "ViruVor/System/DovuSuiteCommandKind.hpp"
#include "ViruVor/System/DovuVirtualMemorySummary.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DistributedNotificationCenter;
class Workspace;
} // namespace platform

namespace dovu {

class DovuSuiteAvailability;
class DovuSuiteCommandBus;

// What the suite widgets send commands through; everything outlives the views and their tasks.
struct DovuSuiteWidgetServices {
    DovuSuiteCommandBus& bus;
    platform::Workspace& workspace;
    platform::DistributedNotificationCenter& notifications;
    DovuSuiteAvailability& availability;
};

// Writes a window or overlay command into the target's slot, then rings the running app or
// starts the installed one. Returns the one text to report.
std::string dispatchSuiteWindowCommand(DovuSuiteWidgetServices& services, DovuSuiteCommandKind kind,
                                       DovuSuiteApp source, DovuSuiteApp target, bool bringToFront,
                                       const std::string& successText, DovuLanguage language);

// Runs a headless command through the bus (at most 45 s) and reports on the main queue the
// bus's summary, else `successText` or, when it failed, `failureText` (the empty summary without
// one).
void triggerSuiteHeadlessCommand(DovuSuiteWidgetServices& services, DovuSuiteCommandKind kind, DovuSuiteApp source,
                                 DovuSuiteApp target, std::string successText, std::optional<std::string> failureText,
                                 std::function<void(std::string)> onFeedback);

// A row of capsule chips sending quick commands to the RAM, Kill and Pulse apps.
struct DovuSuiteQuickActionsStrip {
    struct Chip {
        int number;
        std::string title;
        std::string symbol;
        platform::ui::Color tint;
        bool emphasized;
        std::string helpText;
        DovuSuiteCommandKind kind;
        DovuSuiteApp target;
        bool viaBus;
        bool bringToFront;
        std::string successText;
    };

    DovuSuiteApp currentApp;
    std::optional<DovuVirtualMemorySummary> vmSummary;
    std::optional<DovuKillLiveStatus> killStatus;
    DovuLanguage language = DovuLanguage::en;
    bool compact = false;
    std::function<void(std::string)> onFeedback;
    DovuSuiteWidgetServices* services = nullptr;

    // The chips of the shown groups, in drawing order.
    std::vector<Chip> chips() const;
    // What a click on the chip does.
    void run(const Chip& chip) const;

    platform::ui::View body() const;

private:
    bool showsGroup(DovuSuiteApp app) const;
    platform::ui::View actionChip(const Chip& chip) const;
};

} // namespace dovu
