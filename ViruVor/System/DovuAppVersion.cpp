#include "ViruVor/System/DovuAppVersion.hpp"

#include "Platform/Core/Bundle/InfoPlist.hpp"

namespace dovu {
namespace {

std::optional<std::string> trimmedValue(const platform::Result<platform::InfoPlist>& plist, std::string_view key) {
    if (!plist) {
        return std::nullopt;
    }
    const auto value = plist->string(key);
    if (!value) {
        return std::nullopt;
    }
    constexpr const char* blanks = " \t\n\r\v\f";
    const auto first = value->find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::nullopt;
    }
    return value->substr(first, value->find_last_not_of(blanks) - first + 1);
}

DovuAppVersion versionFrom(const platform::Result<platform::InfoPlist>& plist, std::string_view fallbackVersion,
                           std::string_view fallbackBuild) {
    return DovuAppVersion{
        trimmedValue(plist, "CFBundleShortVersionString").value_or(std::string(fallbackVersion)),
        trimmedValue(plist, "CFBundleVersion").value_or(std::string(fallbackBuild)),
    };
}

} // namespace

DovuAppVersion DovuAppVersion::current(const platform::ProgramBundle& bundle, std::string_view fallbackVersion,
                                       std::string_view fallbackBuild) {
    return versionFrom(platform::InfoPlist::read(bundle.infoPlistPath()), fallbackVersion, fallbackBuild);
}

DovuAppVersion DovuAppVersion::current(std::string_view fallbackVersion, std::string_view fallbackBuild) {
    static const auto plist = platform::InfoPlist::read(platform::ProgramBundle::current().infoPlistPath());
    return versionFrom(plist, fallbackVersion, fallbackBuild);
}

} // namespace dovu
