#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuAppLogger.hpp"
#include "ViruVor/System/DovuAppVersion.hpp"
#include "ViruVor/UI/VersionAndLogs/DovuVersionLogsViewState.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Clipboard;
class FileRevealer;
} // namespace platform

namespace dovu {

// One app's version, its release history and the newest lines of its runtime log, with a
// level filter and buttons to reload, copy, reveal and clear the log.
struct DovuVersionAndLogsView {
    static constexpr std::int64_t shownEntryLimit = 120;
    static constexpr std::int64_t copiedEntryLimit = 250;

    std::string appName;
    DovuAppVersion version;
    std::shared_ptr<DovuAppLogger> logger;
    DovuProductPalette palette = DovuProductPalette::deepAbyss;
    DovuLanguage language = DovuLanguage::en;
    std::vector<DovuReleaseLogRecord> fallbackReleases;
    // Given: the viewer draws its backdrop and a header with a close button (Escape).
    std::function<void()> onClose;

    // Where Copy puts the log and Folder shows it; none leaves that button without effect.
    platform::Clipboard* clipboard = nullptr;
    platform::FileRevealer* revealer = nullptr;
    // The bundle's release records for the app, newest first.
    std::function<std::vector<DovuReleaseLogRecord>(const std::string& appName)> bundledReleases =
        defaultBundledReleases;
    // None: the host keeps one for as long as this placement lives.
    std::shared_ptr<DovuVersionLogsViewState> uiState;
    // The feedback button's opener; none uses the desktop's browser.
    std::function<void(const std::string&)> openURL;

    static std::vector<DovuReleaseLogRecord> defaultBundledReleases(const std::string& appName);
    // "09:05:07" of "2025-03-01T09:05:07.123Z": eight characters after the first "T", else the first eight.
    static std::string timeCell(const std::string& timestamp);

    void reloadAll(DovuVersionLogsViewState& state) const;
    void loadEntries(DovuVersionLogsViewState& state) const;
    void selectLevel(DovuVersionLogsViewState& state, DovuLogLevel level) const;
    void copy(DovuVersionLogsViewState& state) const;
    void clear(DovuVersionLogsViewState& state) const;
    void reveal() const;

    platform::ui::View body() const;
    platform::ui::View content(const std::shared_ptr<DovuVersionLogsViewState>& state) const;

private:
    std::string text(std::string_view en, std::string_view tr) const;
    platform::ui::View header() const;
    platform::ui::View versionSummaryCard() const;
    platform::ui::View releaseHistoryCard(const DovuVersionLogsViewState& state) const;
    platform::ui::View runtimeLogsCard(const std::shared_ptr<DovuVersionLogsViewState>& state) const;
    platform::ui::View infoChip(const std::string& title, const std::string& value) const;
    platform::ui::View entryRow(const DovuLogEntry& entry) const;
};

} // namespace dovu
