#pragma once

#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TemporaryDirectory.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace credits_testing {

// A manager whose files live in a temporary folder and whose process state is the test's.
struct ManagerFixture {
    testing_support::TemporaryDirectory folder;
    std::map<std::string, std::string> environment;
    std::map<std::string, std::string> userDefaults;
    std::mutex openedMutex;
    std::vector<std::string> opened; // Guarded by openedMutex.

    dovu::DovuCreditsAccountManager::Context context() {
        dovu::DovuCreditsAccountManager::Context context;
        context.transport = std::make_shared<platform::CurlHttpTransport>();
        context.environment = lookup(environment);
        context.userDefault = lookup(userDefaults);
        context.applicationSupport = folder / "support";
        context.appName = "Notes";
        context.appShortVersion = "2.1.0";
        context.openURL = [this](const std::string& url) {
            std::lock_guard lock(openedMutex);
            opened.push_back(url);
            return true;
        };
        return context;
    }

    std::unique_ptr<dovu::DovuCreditsAccountManager> manager(const std::string& gateway) {
        return std::make_unique<dovu::DovuCreditsAccountManager>(folder / "account", folder / "legacy", gateway,
                                                                 context());
    }

    std::vector<std::string> openedURLs() {
        std::lock_guard lock(openedMutex);
        return opened;
    }

private:
    static dovu::DovuCreditsAccountManager::Lookup lookup(const std::map<std::string, std::string>& values) {
        return [&values](const std::string& name) -> std::optional<std::string> {
            if (auto it = values.find(name); it != values.end()) {
                return it->second;
            }
            return std::nullopt;
        };
    }
};

} // namespace credits_testing
