#include "ViruVor/System/DovuAppVersion.hpp"

#include "Platform/Core/Bundle/InfoPlist.hpp"
#include "Platform/Core/Bundle/MainBundle.hpp"
#include "Platform/Core/Text/Trimming.hpp"

namespace dovu {
namespace {

std::optional<std::string> trimmedValue(const platform::InfoPlist& plist, std::string_view key) {
    const auto value = plist.string(key);
    if (!value) {
        return std::nullopt;
    }
    auto text = platform::trimmed(*value);
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

DovuAppVersion versionFrom(const platform::InfoPlist& plist, std::string_view fallbackVersion,
                           std::string_view fallbackBuild) {
    return DovuAppVersion{
        trimmedValue(plist, "CFBundleShortVersionString").value_or(std::string(fallbackVersion)),
        trimmedValue(plist, "CFBundleVersion").value_or(std::string(fallbackBuild)),
    };
}

} // namespace

DovuAppVersion DovuAppVersion::current(const platform::ProgramBundle& bundle, std::string_view fallbackVersion,
                                       std::string_view fallbackBuild) {
    return versionFrom(platform::InfoPlist::read(bundle.infoPlistPath()).valueOr(platform::InfoPlist{}),
                       fallbackVersion, fallbackBuild);
}

DovuAppVersion DovuAppVersion::current(std::string_view fallbackVersion, std::string_view fallbackBuild) {
    return versionFrom(platform::MainBundle::info(), fallbackVersion, fallbackBuild);
}

} // namespace dovu
