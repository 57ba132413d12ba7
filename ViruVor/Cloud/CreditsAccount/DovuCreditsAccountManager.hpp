#pragma once

#include "ViruVor/Cloud/CreditsAccount/DovuCreditsError.hpp"
#include "ViruVor/Cloud/CreditsAccount/DovuCreditsRecords.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class HttpTransport;
struct HttpRequest;
struct HttpResponse;
} // namespace platform

namespace dovu {

class DovuLoopbackCancelSignal;

// The library's one client of the credits gateway: the shared account token file, the gateway
// address, the app header, and the authorised and sign-in requests. Its calls block, so callers
// run them off the UI thread; token file changes are serialised by one lock and, between the
// suite's processes, by an advisory lock beside the file.
class DovuCreditsAccountManager {
public:
    static constexpr const char* defaultGatewayURL = "https://api.ruvazevu.com";
    static constexpr const char* defaultPortalURL = "https://ruvazevu.com";
    static constexpr const char* gatewayURLDefaultsKey = "com.ruvazevu.creditsGatewayURL";

    using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

    // What the manager reads of the process; tests hand in their own.
    struct Context {
        std::shared_ptr<platform::HttpTransport> transport;
        Lookup environment; // process environment variables
        Lookup userDefault; // strings of the standard user defaults
        std::filesystem::path applicationSupport;
        std::string appName;         // the running app's name
        std::string appShortVersion; // its short version
        // Opens a page in the default browser and says whether the desktop took it; blocks for
        // as long as the desktop's opener takes, so it is called off the UI thread.
        std::function<bool(const std::string& url)> openURL;

        // The running process: curl transport, getenv, the standard user defaults, XDG data
        // folder, the main bundle's name and version, the desktop's URL opener.
        static Context process();
    };

    DovuCreditsAccountManager(std::optional<std::filesystem::path> accountDirectory,
                              std::optional<std::filesystem::path> legacySeoDirectory,
                              std::optional<std::string> gatewayURLOverride, Context context);

    static DovuCreditsAccountManager& shared();

    const std::filesystem::path& primaryAccountFile() const { return m_primaryAccountFile; }
    const std::optional<std::filesystem::path>& legacySeoAccountFile() const { return m_legacySeoAccountFile; }
    const std::optional<std::string>& gatewayURLOverride() const { return m_gatewayURLOverride; }
    const Context& context() const { return m_context; }

    // Token file.
    std::optional<std::string> savedToken() const;
    // A blank token changes nothing. A write that fails is returned.
    platform::Result<void> saveToken(std::string_view token);
    void clearLocalToken();

    // Addresses.
    static std::string resolvedGatewayURL(const std::optional<std::string>& override, const Lookup& environment,
                                          const Lookup& userDefault);
    std::string resolvedGatewayURL() const;
    std::string currentAppHeader() const;
    static std::optional<std::string> topUpURL(std::string_view portalBase, DovuLanguage language);
    static std::optional<std::string> budgetsURL(std::string_view portalBase, DovuLanguage language);

    // Authorised requests.
    DovuCreditsResult<DovuCreditAccountProfile> fetchProfile(std::optional<std::string> tokenOverride = std::nullopt);
    DovuCreditsResult<std::optional<DovuAppBudgetStatus>>
    saveAppBudget(std::string_view app, std::optional<double> dailyLimitCredits,
                  std::optional<double> monthlyLimitCredits, std::optional<double> lowBalanceThresholdCredits,
                  std::optional<std::string> tokenOverride = std::nullopt);
    DovuCreditsResult<void> deleteAppBudget(std::string_view app,
                                            std::optional<std::string> tokenOverride = std::nullopt);
    DovuCreditsResult<DovuGatewayAIModelsResponse>
    fetchAvailableAIProviders(std::optional<std::string> tokenOverride = std::nullopt);
    void signOut();

    // Sign-in requests.
    DovuCreditsResult<DovuDeviceSignInStart> startDeviceSignIn(const std::string& clientName);
    DovuCreditsResult<DovuDevicePollResult> pollDeviceSignIn(const std::string& deviceCode);
    DovuCreditsResult<std::string> redeemConnectCode(const std::string& code, const std::string& codeVerifier);

    struct OneClickSignIn {
        std::string portalBase;
        double timeoutSeconds = 180;
        bool openBrowser = true;
        // Runs after the connected page is written, before the browser's connection closes.
        std::function<void()> syncSharedStore;
        // Called with the portal page to open, from the calling thread.
        std::function<void(const std::string& url)> onConnectURLReady;
    };
    // The browser sign-in: returns the new, already stored token. Blocks until the callback,
    // the deadline or `cancelSignal` fires.
    DovuCreditsResult<std::string> startOneClickSignIn(const OneClickSignIn& options,
                                                       const std::shared_ptr<DovuLoopbackCancelSignal>& cancelSignal);

private:
    // The gateway address for a request, or invalidGatewayURL for one that is not absolute
    // https (or http to this machine).
    DovuCreditsResult<std::string> requestBase() const;
    DovuCreditsResult<platform::HttpResponse> sendAuthorised(const std::string& method, const std::string& path,
                                                             const std::optional<std::string>& tokenOverride,
                                                             std::chrono::milliseconds timeout,
                                                             std::optional<std::string> body);
    DovuCreditsResult<platform::HttpResponse> sendSignInRequest(const std::string& path, const nlohmann::json& body);
    platform::Result<void> updateAccountFile(const std::filesystem::path& file,
                                             const std::function<bool(nlohmann::json& map)>& change);
    std::string tokenKey() const;

    std::filesystem::path m_primaryAccountFile;
    std::optional<std::filesystem::path> m_legacySeoAccountFile;
    std::optional<std::string> m_gatewayURLOverride;
    Context m_context;
    std::mutex m_fileMutex; // Serialises this manager's changes of the account files.
};

} // namespace dovu
