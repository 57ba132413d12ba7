#include "ViruVor/Cloud/Distribution/DovuDistributionChannel.hpp"

#include "Platform/Core/Bundle/MainBundle.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace dovu {
namespace {

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}
std::optional<DovuDistributionChannel>& runtimeOverride() {
    static std::optional<DovuDistributionChannel> value; // Guarded by overrideMutex().
    return value;
}

std::string normalised(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    std::string result(text.substr(first, last - first + 1));
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::optional<std::string> processVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

// The store receipt lies inside the bundle; only its presence counts, it is never read.
bool mainBundleHasMASReceipt() {
    std::error_code error;
    return std::filesystem::is_regular_file(
        platform::MainBundle::bundle().contentsDirectory() / "_MASReceipt" / "receipt", error);
}

} // namespace

std::string_view DovuDistributionChannel::rawValue() const {
    switch (m_value) {
    case directWeb:
        return "direct_web";
    case appStore:
        return "app_store";
    case googlePlay:
        return "google_play";
    }
    return "direct_web";
}

std::optional<DovuDistributionChannel> DovuDistributionChannel::fromRawValue(std::string_view text) {
    for (const auto channel : allCases()) {
        if (channel.rawValue() == text) {
            return channel;
        }
    }
    return std::nullopt;
}

const std::array<DovuDistributionChannel, 3>& DovuDistributionChannel::allCases() {
    static constexpr std::array<DovuDistributionChannel, 3> cases{directWeb, appStore, googlePlay};
    return cases;
}

std::optional<DovuDistributionChannel> DovuDistributionChannel::parse(std::string_view text) {
    const std::string word = normalised(text);
    for (const char* accepted : {"app_store", "appstore", "mas", "ios_app_store", "apple"}) {
        if (word == accepted) {
            return DovuDistributionChannel(appStore);
        }
    }
    for (const char* accepted : {"direct_web", "direct", "web", "dmg", "standalone"}) {
        if (word == accepted) {
            return DovuDistributionChannel(directWeb);
        }
    }
    for (const char* accepted : {"google_play", "play_store", "play", "android"}) {
        if (word == accepted) {
            return DovuDistributionChannel(googlePlay);
        }
    }
    return std::nullopt;
}

DovuDistributionChannel DovuDistributionChannel::detect(bool compileTimeAppStore,
                                                        const platform::InfoPlist* infoDictionary,
                                                        const EnvironmentLookup& environment,
                                                        std::optional<bool> hasMASReceipt,
                                                        std::optional<bool> isAppSandboxed) {
    if (infoDictionary != nullptr) {
        if (auto value = infoDictionary->string("DovuDistributionChannel")) {
            if (auto channel = parse(*value)) {
                return *channel;
            }
        }
    }
    if (compileTimeAppStore) {
        return appStore;
    }
    if (auto value = environment("DOVU_DISTRIBUTION_CHANNEL")) {
        if (auto channel = parse(*value)) {
            return *channel;
        }
    }
    const bool sandboxed = isAppSandboxed.value_or(environment("APP_SANDBOX_CONTAINER_ID").has_value());
    if (sandboxed && hasMASReceipt.value_or(sandboxed && mainBundleHasMASReceipt())) {
        return appStore;
    }
    return directWeb;
}

DovuDistributionChannel DovuDistributionChannel::current() {
    {
        std::lock_guard lock(overrideMutex());
        if (runtimeOverride()) {
            return *runtimeOverride();
        }
    }
    return detect(compiledForAppStore, &platform::MainBundle::info(), processVariable);
}

void DovuDistributionChannel::setRuntimeOverride(std::optional<DovuDistributionChannel> channel) {
    std::lock_guard lock(overrideMutex());
    runtimeOverride() = channel;
}

} // namespace dovu
