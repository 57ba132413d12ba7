#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class InfoPlist;
}

namespace dovu {

// How the running app reached its user; decides which external portal links may be offered.
class DovuDistributionChannel {
public:
    enum Value : std::uint8_t { directWeb, appStore, googlePlay };

    constexpr DovuDistributionChannel(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    std::string_view rawValue() const;
    static std::optional<DovuDistributionChannel> fromRawValue(std::string_view text);
    static const std::array<DovuDistributionChannel, 3>& allCases();

    // Lenient reading of a configured value ("MAS", " web\n", "android", ...).
    static std::optional<DovuDistributionChannel> parse(std::string_view text);

    // The channel in force, worked out afresh: the run-time override, the bundle's Info.plist
    // key "DovuDistributionChannel", the environment variable "DOVU_DISTRIBUTION_CHANNEL", then
    // store detection (a sandbox container and a store receipt), else directWeb.
    static DovuDistributionChannel current();
    static void setRuntimeOverride(std::optional<DovuDistributionChannel> channel);

    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
    // The detection with every input passed in. Absent flags are worked out as current() does.
    static DovuDistributionChannel detect(bool compileTimeAppStore, const platform::InfoPlist* infoDictionary,
                                          const EnvironmentLookup& environment,
                                          std::optional<bool> hasMASReceipt = std::nullopt,
                                          std::optional<bool> isAppSandboxed = std::nullopt);

    // Fixed when the library is built; this build is never an App Store build.
    static constexpr bool compiledForAppStore = false;

    bool allowsExternalWebTopUpLinks() const { return m_value != appStore; }
    bool allowsExternalPortalManagementLinks() const { return allowsExternalWebTopUpLinks(); }

private:
    Value m_value;
};

} // namespace dovu
