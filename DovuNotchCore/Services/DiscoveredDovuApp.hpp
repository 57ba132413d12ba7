#pragma once

#include "ViruVor/System/DovuSuiteApp.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace notch {

// One installed sibling app found on disk.
struct DiscoveredDovuApp {
    // The path of the bundle's normalised location: one record per bundle on disk.
    std::string id;
    // The bundle's file name without ".app".
    std::string name;
    std::string shortName;
    std::optional<std::string> bundleIdentifier;
    std::filesystem::path appURL;
    std::optional<std::string> version;
    std::optional<dovu::DovuSuiteApp> suiteApp;
    bool isRunning = false;
    std::vector<std::string> keywords;

    bool operator==(const DiscoveredDovuApp&) const = default;

    // Fills id from the normalised appURL and shortName from name when they are not given.
    static DiscoveredDovuApp make(std::string name, std::optional<std::string> bundleIdentifier,
                                  const std::filesystem::path& appURL, std::optional<std::string> version,
                                  std::optional<dovu::DovuSuiteApp> suiteApp, bool isRunning,
                                  std::vector<std::string> keywords, std::optional<std::string> id = std::nullopt,
                                  std::optional<std::string> shortName = std::nullopt);

    // name without its leading "Dovu" when something is left after it.
    static std::string shortNameFor(const std::string& name);
    static std::filesystem::path standardized(const std::filesystem::path& url);
};

} // namespace notch
