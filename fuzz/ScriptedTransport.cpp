#include "fuzz/ScriptedTransport.hpp"

#include "fuzz/FuzzSupport.hpp"

namespace fuzzing {

std::unique_ptr<dovu::DovuCreditsAccountManager>
scriptedAccountManager(std::shared_ptr<platform::HttpTransport> transport) {
    dovu::DovuCreditsAccountManager::Context context;
    context.transport = std::move(transport);
    context.environment = [](const std::string&) { return std::optional<std::string>(); };
    context.userDefault = [](const std::string&) { return std::optional<std::string>(); };
    context.applicationSupport = scratchFolder() / "support";
    context.appName = "DovuNotch";
    context.appShortVersion = "1.1.0";
    context.openURL = [](const std::string&) { return true; };
    return std::make_unique<dovu::DovuCreditsAccountManager>(scratchFolder() / "account", std::nullopt,
                                                             "https://gateway.test", std::move(context));
}

} // namespace fuzzing
