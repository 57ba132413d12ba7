#pragma once

#include "ViruVor/Cloud/Feedback/DovuFeedbackKind.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuAppVersion.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class InfoPlist;
}

namespace dovu {

// The road from an app to the maker's feedback pages. Keeps no state.
class DovuFeedbackService {
public:
    static constexpr const char* defaultBaseURL = "https://ruvazevu.com";
    static constexpr const char* baseURLDefaultsKey = "com.ruvazevu.feedbackBaseURL";
    static constexpr const char* baseURLEnvironmentVariable = "RUVAZEVU_FEEDBACK_BASE_URL";
    static constexpr std::int64_t maxScreenshots = 5;
    static constexpr std::int64_t maxScreenshotBytes = 5 * 1'048'576;

    // Hands a web address to the desktop's browser.
    using BrowserOpener = std::function<void(const std::string& url)>;

    // The first non-blank of `override`, the environment variable and the user default, trimmed
    // and without leading or trailing "/"; else defaultBaseURL.
    static std::string resolvedBaseURL(const std::optional<std::string>& override = std::nullopt);
    // Lower-cased, keeping letters, marks and digits of any script: "DovuNotch" gives "dovunotch".
    static std::string normalizedAppSlug(std::string_view appName);
    // The running system as the feedback pages are told it: "Linux 6.1.0 (x86_64)".
    static std::string currentOSDescription();

    // The first non-blank of the bundle's "CFBundleDisplayName", its "CFBundleName" and the
    // process name, trimmed; else `fallback` unchanged.
    static std::string resolvedCurrentAppName(const platform::InfoPlist& bundleInfo, const std::string& fallback);
    // The same for the running program's bundle.
    static std::string resolvedCurrentAppName(const std::string& fallback);

    // <base>/<language>/feedback (Turkish: /tr/geri-bildirim) with the query type, source, os,
    // and app and version when not empty; none when no URL can be formed.
    static std::optional<std::string> webFeedbackURL(std::string_view appName, const DovuAppVersion& version,
                                                     DovuFeedbackKind kind, DovuLanguage language,
                                                     const std::optional<std::string>& baseURL = std::nullopt);
    // Opens the form's address in the browser; nothing happens when none can be formed.
    static void openInBrowser(std::string_view appName, const DovuAppVersion& version, DovuFeedbackKind kind,
                              DovuLanguage language, const std::optional<std::string>& baseURL = std::nullopt,
                              const BrowserOpener& opener = desktopBrowser());
    // Starts the desktop's opener (no shell) on a thread of its own, so the UI never waits for it.
    static BrowserOpener desktopBrowser();
};

} // namespace dovu
