#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"

#include "Platform/Core/Bundle/MainBundle.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

#include <cerrno>
#include <optional>

namespace dovu {
namespace {

std::string trimmedText(std::string_view text) {
    return std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(text));
}

} // namespace
namespace {} // namespace

std::string DovuFeedbackService::resolvedCurrentAppName(const platform::InfoPlist& bundleInfo,
                                                        const std::string& fallback) {
    const std::optional<std::string> candidates[] = {
        bundleInfo.string("CFBundleDisplayName"),
        bundleInfo.string("CFBundleName"),
        std::string(program_invocation_short_name),
    };
    for (const auto& candidate : candidates) {
        if (candidate) {
            if (auto name = trimmedText(*candidate); !name.empty()) {
                return name;
            }
        }
    }
    return fallback;
}

std::string DovuFeedbackService::resolvedCurrentAppName(const std::string& fallback) {
    return resolvedCurrentAppName(platform::MainBundle::info(), fallback);
}

} // namespace dovu
