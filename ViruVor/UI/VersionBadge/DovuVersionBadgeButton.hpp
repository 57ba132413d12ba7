#pragma once

#include "Platform/UI/Views/View.hpp"
#include "ViruVor/Design/Tokens/DovuProductPalette.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/System/DovuAppLogger.hpp"
#include "ViruVor/System/DovuAppVersion.hpp"

#include <functional>
#include <memory>
#include <string>

namespace dovu {

// The app's version capsule; a click opens the version and logs viewer in a sheet.
struct DovuVersionBadgeButton {
    std::string appName;
    DovuAppVersion version;
    // None: the process-wide logger registered under appName.
    std::shared_ptr<DovuAppLogger> logger;
    DovuProductPalette palette = DovuProductPalette::deepAbyss;
    DovuLanguage language = DovuLanguage::en;
    bool showBuild = false;
    bool showFeedbackButton = false;

    // Always names the build, whatever showBuild says.
    std::string tooltip() const;
    std::shared_ptr<DovuAppLogger> resolvedLogger() const;

    platform::ui::View body() const;
    // The row and sheet for one presented flag, for hosts and tests that hold it themselves.
    platform::ui::View content(bool isPresented, std::function<void(bool)> setPresented) const;
};

} // namespace dovu
