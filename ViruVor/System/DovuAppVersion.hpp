#pragma once

#include "Platform/Core/Bundle/ProgramBundle.hpp"
#include "ViruVor/System/DovuSemVer.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// An app's marketing version and build number, as its bundle's Info.plist states them.
struct DovuAppVersion {
    std::string shortVersion;
    std::string buildNumber;

    // "CFBundleShortVersionString" and "CFBundleVersion" of the bundle, trimmed; a missing,
    // non-string or blank value gives its fallback unchanged. Never fails.
    static DovuAppVersion current(const platform::ProgramBundle& bundle, std::string_view fallbackVersion = "1.0.0",
                                  std::string_view fallbackBuild = "100");
    // The running program's bundle; its Info.plist is read once and kept, as it cannot change
    // while the program runs.
    static DovuAppVersion current(std::string_view fallbackVersion = "1.0.0", std::string_view fallbackBuild = "100");

    // "v1.4.2"
    std::string tag() const { return "v" + shortVersion; }
    // "v1.4.2 (100)"
    std::string detailedDisplay() const { return tag() + " (" + buildNumber + ")"; }
    std::optional<DovuSemVer> semVer() const { return DovuSemVer::parsing(shortVersion); }

    bool operator==(const DovuAppVersion&) const = default;
};

} // namespace dovu
