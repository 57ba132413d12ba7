#pragma once

#include <string>

namespace platform {
class InfoPlist;
}

namespace dovu {

class DovuFeedbackService {
public:
    // The first non-blank of the bundle's "CFBundleDisplayName", its "CFBundleName" and the
    // process name, trimmed; else `fallback` unchanged.
    static std::string resolvedCurrentAppName(const platform::InfoPlist& bundleInfo, const std::string& fallback);
    // The same for the running program's bundle.
    static std::string resolvedCurrentAppName(const std::string& fallback);
};

} // namespace dovu
