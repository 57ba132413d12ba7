#include "DovuNotchCore/Services/DiscoveredDovuApp.hpp"

namespace notch {

DiscoveredDovuApp DiscoveredDovuApp::make(std::string name, std::optional<std::string> bundleIdentifier,
                                          const std::filesystem::path& appURL, std::optional<std::string> version,
                                          std::optional<dovu::DovuSuiteApp> suiteApp, bool isRunning,
                                          std::vector<std::string> keywords, std::optional<std::string> id,
                                          std::optional<std::string> shortName) {
    DiscoveredDovuApp app;
    app.appURL = standardized(appURL);
    app.id = id.value_or(app.appURL.string());
    app.shortName = shortName.value_or(shortNameFor(name));
    app.name = std::move(name);
    app.bundleIdentifier = std::move(bundleIdentifier);
    app.version = std::move(version);
    app.suiteApp = suiteApp;
    app.isRunning = isRunning;
    app.keywords = std::move(keywords);
    return app;
}

std::string DiscoveredDovuApp::shortNameFor(const std::string& name) {
    constexpr std::string_view brand = "Dovu";
    if (name.starts_with(brand) && name.size() > brand.size()) {
        return name.substr(brand.size());
    }
    return name;
}

std::filesystem::path DiscoveredDovuApp::standardized(const std::filesystem::path& url) {
    auto normal = url.lexically_normal();
    // A folder's trailing separator leaves an empty last component; the record's path has none.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

} // namespace notch
