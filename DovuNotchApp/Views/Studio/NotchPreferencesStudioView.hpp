#pragma once

#include "DovuNotchApp/Views/Studio/NotchStudioModel.hpp"
#include "DovuNotchApp/Views/Studio/NotchStudioSection.hpp"
#include "DovuNotchApp/Views/Studio/NotchStudioUIState.hpp"
#include "Platform/UI/Views/View.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace notch {

// The preferences window's content: a sidebar of four sections beside the selected section's
// cards. Every control acts through the model's actions at once; nothing is applied later.
struct NotchPreferencesStudioView {
    NotchStudioModel model;
    std::shared_ptr<NotchStudioUIState> uiState = std::make_shared<NotchStudioUIState>();

    static constexpr double sidebarWidth = 224;
    static constexpr std::array<double, 3> widthPresets{400, 460, 580};
    static constexpr std::array<std::int64_t, 5> retentionHours{6, 12, 24, 72, 0};
    static constexpr std::array<const char*, 6> automationURLs{
        "orvonotch://toggle",         "orvonotch://expand",         "orvonotch://collapse",
        "orvonotch://tab?name=suite", "orvonotch://tab?name=shelf", "orvonotch://tab?name=media"};

    // The nearest multiple of 10, halves away from zero.
    static double roundedWidth(double sliderValue);
    // The nearest whole millisecond, halves away from zero.
    static std::int64_t roundedHoverDelay(double sliderValue);
    static bool isWidthPresetActive(double storedWidth, double preset);
    // "1512×982": each side with its fraction dropped.
    static std::string sizeText(platform::Size size);

    std::string sectionTitle(NotchStudioSection section) const;
    std::string retentionTitle(std::int64_t hours) const;
    std::string calendarStatusText() const;
    // Which way the hot key takes on this desktop.
    std::string hotKeyWayText() const;
    std::vector<DiscoveredDovuApp> filteredApps() const;

    platform::ui::View body() const;

    // Sections and cards, in the order the sidebar and the section show them.
    platform::ui::View sidebar() const;
    platform::ui::View sidebarItem(NotchStudioSection section) const;
    // The hot key's way, with the line to copy where the user adds the binding.
    platform::ui::View hotKeyWayNote() const;
    // On GNOME Shell: whether the app's Shell extension tells it of full-screen windows, and the
    // command that enables it where it does not run.
    std::optional<platform::ui::View> fullScreenSourceNote() const;
    // A line for the user to paste elsewhere, copied by a click.
    platform::ui::View copyableLine(const std::string& line, const std::string& testId) const;
    platform::ui::View detailContent() const;
    platform::ui::View sizeAndAppearanceCard() const;
    platform::ui::View behaviourCard() const;
    platform::ui::View displayGeometryCard() const;
    platform::ui::View automationCard() const;
    platform::ui::View ecosystemSourceCard() const;
    platform::ui::View ecosystemModulesCard() const;
    platform::ui::View allDiscoveredAppsCard() const;
    platform::ui::View shelfSettingsCard() const;
    platform::ui::View privacyPermissionsCard() const;

private:
    platform::ui::View card(double spacing, std::vector<platform::ui::View> rows) const;
    platform::ui::View cardTitle(const std::string& symbol, const std::string& title) const;
    platform::ui::View calendarSourceRow(const platform::CalendarSourceRecord& source) const;
    platform::ui::View widthPresetButton(const std::string& label, double width) const;
    template <typename T>
    platform::ui::View segmentedRow(const std::string& title, std::vector<std::pair<T, std::string>> choices,
                                    T selection, std::function<void(T)> onSelect) const;
    platform::ui::View settingToggle(const std::string& title, bool isOn, std::function<void(NotchSettings&, bool)> set,
                                     const std::string& testId) const;
    platform::ui::View metricChip(std::string_view titleEN, std::string_view titleTR, const std::string& value) const;
    platform::ui::View urlPill(const std::string& url) const;
    platform::ui::View moduleChip(dovu::DovuSuiteApp app) const;
    platform::ui::View appChip(const DiscoveredDovuApp& app) const;
    platform::ui::View languagePicker() const;
    platform::ui::View feedbackButton() const;
};

} // namespace notch
