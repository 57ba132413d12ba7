#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"

#include "Platform/Core/Bundle/MainBundle.hpp"
#include "Platform/Core/Network/Url.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"
#include "ViruVor/System/DovuURLOpener.hpp"
#include "ViruVor/System/DovuUnicodeText.hpp"

#include <sys/utsname.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace dovu {
namespace {

std::string trimmedText(std::string_view text) {
    return std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(text));
}

std::string withoutSurroundingSlashes(std::string text) {
    const auto first = text.find_first_not_of('/');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of('/');
    return text.substr(first, last - first + 1);
}

// The major, minor and patch numbers at the start of a kernel release ("6.1.0-18-amd64").
std::string releaseNumbers(std::string_view release) {
    std::vector<std::string> parts;
    std::string current;
    for (const char c : release) {
        if (c >= '0' && c <= '9') {
            current += c;
        } else if (c == '.' && !current.empty() && parts.size() < 2) {
            parts.push_back(std::exchange(current, {}));
        } else {
            break;
        }
    }
    if (!current.empty()) {
        parts.push_back(current);
    }
    while (parts.size() < 3) {
        parts.emplace_back("0");
    }
    return parts[0] + "." + parts[1] + "." + parts[2];
}

} // namespace

std::string DovuFeedbackService::resolvedBaseURL(const std::optional<std::string>& override) {
    std::optional<std::string> environment;
    if (const char* value = std::getenv(baseURLEnvironmentVariable)) {
        environment = value;
    }
    const std::optional<std::string> sources[] = {
        override,
        environment,
        platform::UserDefaults::standard()->string(baseURLDefaultsKey),
    };
    for (const auto& source : sources) {
        if (source) {
            if (auto trimmed = trimmedText(*source); !trimmed.empty()) {
                return withoutSurroundingSlashes(std::move(trimmed));
            }
        }
    }
    return defaultBaseURL;
}

std::string DovuFeedbackService::normalizedAppSlug(std::string_view appName) {
    const std::string lower = DovuUnicodeText::lowercased(appName);
    std::string slug;
    const auto length = static_cast<std::int32_t>(lower.size());
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 scalar = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(lower.data()), offset, length, scalar);
        if (scalar < 0) {
            continue;
        }
        if ((U_GET_GC_MASK(scalar) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0) {
            slug.append(lower, static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start));
        }
    }
    return slug;
}

std::string DovuFeedbackService::currentOSDescription() {
    utsname system{};
    if (::uname(&system) != 0) {
        return "Linux";
    }
    return std::string(system.sysname) + " " + releaseNumbers(system.release) + " (" + system.machine + ")";
}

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

std::optional<std::string> DovuFeedbackService::webFeedbackURL(std::string_view appName, const DovuAppVersion& version,
                                                               DovuFeedbackKind kind, DovuLanguage language,
                                                               const std::optional<std::string>& baseURL) {
    const std::string path =
        language == DovuLanguage::tr ? "/tr/geri-bildirim" : "/" + std::string(language.rawValue()) + "/feedback";
    std::string address = resolvedBaseURL(baseURL) + path;
    // The base's own query and fragment give way to the form's query.
    if (const auto cut = address.find_first_of("?#"); cut != std::string::npos) {
        address.erase(cut);
    }
    if (address.front() != '/' && !platform::Url::parse(address)) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> items{
        {"type", std::string(rawValue(kind))},
        {"source", "desktop_app"},
        {"os", currentOSDescription()},
    };
    if (auto slug = normalizedAppSlug(appName); !slug.empty()) {
        items.emplace_back("app", std::move(slug));
    }
    if (!version.shortVersion.empty()) {
        items.emplace_back("version", version.shortVersion);
    }
    std::string query;
    for (const auto& [name, value] : items) {
        query += (query.empty() ? "?" : "&") + platform::percentEncodeComponent(name) + "=" +
                 platform::percentEncodeComponent(value);
    }
    return address + query;
}

void DovuFeedbackService::openInBrowser(std::string_view appName, const DovuAppVersion& version, DovuFeedbackKind kind,
                                        DovuLanguage language, const std::optional<std::string>& baseURL,
                                        const BrowserOpener& opener) {
    const auto url = webFeedbackURL(appName, version, kind, language, baseURL);
    if (!url || !opener) {
        return;
    }
    // The desktop's opener would also start programs for other schemes and read a bare path as
    // a file: only web pages go to it.
    if (const auto parsed = platform::Url::parse(*url);
        parsed && (parsed->scheme == "https" || parsed->scheme == "http")) {
        opener(*url);
    }
}

DovuFeedbackService::BrowserOpener DovuFeedbackService::desktopBrowser() {
    return [](const std::string& url) {
        // The opener's answer is not looked at; it may take a while to return.
        std::thread([url] { (void)DovuURLOpener::open(url); }).detach();
    };
}

} // namespace dovu
