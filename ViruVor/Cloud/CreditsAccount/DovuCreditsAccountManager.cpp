#include "ViruVor/Cloud/CreditsAccount/DovuCreditsAccountManager.hpp"

#include "Platform/Core/Bundle/MainBundle.hpp"
#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Files/FileLock.hpp"
#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "Platform/Core/Network/Url.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "Platform/Core/Text/JsonText.hpp"
#include "Platform/Core/Text/Trimming.hpp"
#include "Platform/Core/Text/Utf8.hpp"
#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"
#include "ViruVor/System/DovuURLOpener.hpp"

#include <cstdlib>

namespace dovu {
namespace {

std::string trimmedText(std::string_view text) {
    return std::string(DovuTextTrimming::trimmingWhitespaceAndNewlines(text));
}

constexpr const char* kAccountFileName = "account.json";
constexpr const char* kLegacySeoFolder = "com.zudareRIR.zudareRIR";

std::optional<std::string> processVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

// The account file as a JSON object, or nothing when it is missing or not an object.
std::optional<nlohmann::json> readAccountObject(const std::filesystem::path& file) {
    auto contents = platform::AtomicFile::read(file);
    if (!contents) {
        return std::nullopt;
    }
    auto json = platform::JsonText::parse(*contents);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    return json;
}

std::string bodyText(const platform::HttpResponse& response) {
    return platform::Utf8::isValid(response.body) ? response.body : std::string{};
}

platform::Error decodingError(const std::exception& error) {
    return platform::makeError("decoding", std::string("The gateway's reply could not be read: ") + error.what() + ".");
}

template <typename Record>
DovuCreditsResult<Record> decodeRecord(const std::string& body) {
    try {
        auto json = platform::JsonText::parseOrThrow(body);
        return Record::fromJSON(json);
    } catch (const std::exception& error) {
        return DovuCreditsFailure(decodingError(error));
    }
}

} // namespace

DovuCreditsAccountManager::Context DovuCreditsAccountManager::Context::process() {
    Context context;
    context.transport = std::make_shared<platform::CurlHttpTransport>();
    context.environment = processVariable;
    context.userDefault = [](const std::string& key) { return platform::UserDefaults::standard()->string(key); };
    context.applicationSupport = platform::AppPaths::applicationSupportDirectory();
    context.appName = DovuFeedbackService::resolvedCurrentAppName("Ruvazevu");
    auto version = trimmedText(platform::MainBundle::info().string("CFBundleShortVersionString").value_or(""));
    context.appShortVersion = version.empty() ? "1.0.0" : version;
    context.openURL = [](const std::string& url) { return DovuURLOpener::open(url).hasValue(); };
    return context;
}

DovuCreditsAccountManager::DovuCreditsAccountManager(std::optional<std::filesystem::path> accountDirectory,
                                                     std::optional<std::filesystem::path> legacySeoDirectory,
                                                     std::optional<std::string> gatewayURLOverride, Context context)
    : m_gatewayURLOverride(std::move(gatewayURLOverride)), m_context(std::move(context)) {
    const auto& support = m_context.applicationSupport;
    if (accountDirectory) {
        m_primaryAccountFile = *accountDirectory / kAccountFileName;
        if (legacySeoDirectory) {
            m_legacySeoAccountFile = *legacySeoDirectory / kAccountFileName;
        }
        return;
    }
    auto variable = m_context.environment("RUVAZEVU_ACCOUNT_DIR");
    if (!variable) {
        variable = m_context.environment("ZUDARERIR_ACCOUNT_DIR");
    }
    if (variable && !trimmedText(*variable).empty()) {
        m_primaryAccountFile = std::filesystem::absolute(*variable) / kAccountFileName;
        return;
    }
    m_primaryAccountFile = support / "Ruvazevu" / kAccountFileName;
    m_legacySeoAccountFile = support / kLegacySeoFolder / kAccountFileName;
}

DovuCreditsAccountManager& DovuCreditsAccountManager::shared() {
    static DovuCreditsAccountManager manager(std::nullopt, std::nullopt, std::nullopt, Context::process());
    return manager;
}

std::string DovuCreditsAccountManager::tokenKey() const {
    return "account-token " + resolvedGatewayURL();
}

std::optional<std::string> DovuCreditsAccountManager::savedToken() const {
    const auto key = tokenKey();
    for (const auto* file : {&m_primaryAccountFile, m_legacySeoAccountFile ? &*m_legacySeoAccountFile : nullptr}) {
        if (file == nullptr) {
            continue;
        }
        // Another app's value of another type does not hide this gateway's token.
        const auto map = readAccountObject(*file);
        if (!map || !map->contains(key) || !(*map)[key].is_string()) {
            continue;
        }
        if (auto token = trimmedText((*map)[key].get<std::string>()); !token.empty()) {
            return token;
        }
    }
    return std::nullopt;
}

platform::Result<void>
DovuCreditsAccountManager::updateAccountFile(const std::filesystem::path& file,
                                             const std::function<bool(nlohmann::json& map)>& change) {
    std::error_code error;
    const auto folder = file.parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) {
        return platform::makeError("io", "cannot create " + folder.string() + ": " + error.message());
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);

    // Two apps of the suite saving at once must not lose each other's tokens; a lock that
    // cannot be taken does not stop the save.
    const auto lock = platform::FileLock::acquireFor(file);
    nlohmann::json map = nlohmann::json::object();
    if (std::filesystem::exists(file, error)) {
        if (auto current = readAccountObject(file)) {
            map = std::move(*current);
        } else if (auto aside = platform::AtomicFile::keepAside(file); !aside) {
            return aside.error();
        }
    }
    if (!change(map)) {
        return {};
    }
    // The token stays private even when someone widened the file's mode.
    return platform::AtomicFile::write(file, map.dump(2) + "\n",
                                       std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

platform::Result<void> DovuCreditsAccountManager::saveToken(std::string_view token) {
    const auto trimmed = trimmedText(token);
    if (trimmed.empty()) {
        return {};
    }
    const auto key = tokenKey();
    std::lock_guard guard(m_fileMutex);
    const auto setToken = [&](nlohmann::json& map) {
        map[key] = trimmed;
        return true;
    };
    auto primary = updateAccountFile(m_primaryAccountFile, setToken);
    if (m_legacySeoAccountFile) {
        auto legacy = updateAccountFile(*m_legacySeoAccountFile, setToken);
        if (primary && !legacy) {
            return legacy;
        }
    }
    return primary;
}

void DovuCreditsAccountManager::clearLocalToken() {
    const auto key = tokenKey();
    std::lock_guard guard(m_fileMutex);
    for (const auto* file : {&m_primaryAccountFile, m_legacySeoAccountFile ? &*m_legacySeoAccountFile : nullptr}) {
        std::error_code error;
        if (file == nullptr || !std::filesystem::exists(*file, error) || !readAccountObject(*file)) {
            continue;
        }
        // Nothing is written (and nothing kept aside) unless the key is there to remove.
        (void)updateAccountFile(*file, [&](nlohmann::json& map) { return map.erase(key) > 0; });
    }
}

std::string DovuCreditsAccountManager::resolvedGatewayURL(const std::optional<std::string>& override,
                                                          const Lookup& environment, const Lookup& userDefault) {
    const std::optional<std::string> candidates[] = {override, environment("RUVAZEVU_API_URL"),
                                                     userDefault(gatewayURLDefaultsKey)};
    for (const auto& candidate : candidates) {
        if (!candidate) {
            continue;
        }
        if (auto trimmed = trimmedText(*candidate); !trimmed.empty()) {
            return platform::trimmed(trimmed, "/");
        }
    }
    return defaultGatewayURL;
}

std::string DovuCreditsAccountManager::resolvedGatewayURL() const {
    return resolvedGatewayURL(m_gatewayURLOverride, m_context.environment, m_context.userDefault);
}

std::string DovuCreditsAccountManager::currentAppHeader() const {
    // The platform word names the system the app runs on.
    return m_context.appName + "/" + m_context.appShortVersion + " Linux";
}

namespace {

std::optional<std::string> portalPage(std::string_view portalBase, DovuLanguage language, const char* turkishPath,
                                      const char* englishPath) {
    const auto base = platform::trimmed(portalBase, "/");
    const auto page = base + (language == DovuLanguage::tr ? turkishPath : englishPath);
    if (base.empty() || platform::Url::parse(page)) {
        return page;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> DovuCreditsAccountManager::topUpURL(std::string_view portalBase, DovuLanguage language) {
    return portalPage(portalBase, language, "/kredi", "/en/credits");
}

std::optional<std::string> DovuCreditsAccountManager::budgetsURL(std::string_view portalBase, DovuLanguage language) {
    return portalPage(portalBase, language, "/kullanim", "/en/usage");
}

DovuCreditsResult<std::string> DovuCreditsAccountManager::requestBase() const {
    auto base = resolvedGatewayURL();
    const auto url = platform::Url::parse(base);
    // The account token only travels encrypted, or to a gateway on this machine.
    if (!url || !url->isSecureOrLoopback()) {
        return DovuCreditsFailure(DovuCreditsError::of(DovuCreditsError::Kind::invalidGatewayURL));
    }
    return base;
}

DovuCreditsResult<platform::HttpResponse>
DovuCreditsAccountManager::sendAuthorised(const std::string& method, const std::string& path,
                                          const std::optional<std::string>& tokenOverride,
                                          std::chrono::milliseconds timeout, std::optional<std::string> body) {
    const auto token = tokenOverride ? tokenOverride : savedToken();
    if (!token) {
        return DovuCreditsFailure(DovuCreditsError::of(DovuCreditsError::Kind::notSignedIn));
    }
    auto base = requestBase();
    if (!base) {
        return base.error();
    }
    const auto address = *base + path;
    if (!platform::Url::parse(address)) {
        return DovuCreditsFailure(DovuCreditsError::of(DovuCreditsError::Kind::invalidGatewayURL));
    }
    platform::HttpRequest request{.method = method, .url = address, .timeout = timeout};
    request.headers = {{"Authorization", "Bearer " + *token}, {"X-Zizivo-App", currentAppHeader()}};
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = std::move(*body);
    }
    auto reply = m_context.transport->send(request);
    if (!reply) {
        return DovuCreditsFailure(reply.error());
    }
    if (reply->status == 401) {
        return DovuCreditsFailure(DovuCreditsError::of(DovuCreditsError::Kind::unauthorized));
    }
    if (reply->status < 200 || reply->status > 299) {
        return DovuCreditsFailure(DovuCreditsError::serverError(reply->status, bodyText(*reply)));
    }
    return std::move(reply).value();
}

DovuCreditsResult<DovuCreditAccountProfile>
DovuCreditsAccountManager::fetchProfile(std::optional<std::string> tokenOverride) {
    auto reply = sendAuthorised("GET", "/v1/me", tokenOverride, std::chrono::seconds(12), std::nullopt);
    if (!reply) {
        return reply.error();
    }
    return decodeRecord<DovuCreditAccountProfile>(reply->body);
}

namespace {

// A body whose texts are not all UTF-8 cannot be written as JSON: that request fails.
DovuCreditsResult<std::string> encodedBody(const nlohmann::json& body) {
    try {
        return body.dump();
    } catch (const nlohmann::json::exception& error) {
        return DovuCreditsFailure(platform::makeError("encoding", error.what()));
    }
}

nlohmann::json capValue(std::optional<double> cap) {
    if (cap && std::isfinite(*cap) && *cap > 0) {
        return *cap;
    }
    return nullptr;
}

std::optional<DovuAppBudgetStatus> budgetFromReply(const std::string& body) {
    try {
        return DovuAppBudgetStatus::fromJSON(platform::JsonText::parseOrThrow(body));
    } catch (const std::exception&) {
    }
    const auto json = platform::JsonText::parse(body);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto entry = json.contains("budget") ? json.find("budget") : json.find("app_budget");
    if (entry == json.end() || !entry->is_object()) {
        return std::nullopt;
    }
    try {
        return DovuAppBudgetStatus::fromJSON(*entry);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

DovuCreditsResult<std::optional<DovuAppBudgetStatus>> DovuCreditsAccountManager::saveAppBudget(
    std::string_view app, std::optional<double> dailyLimitCredits, std::optional<double> monthlyLimitCredits,
    std::optional<double> lowBalanceThresholdCredits, std::optional<std::string> tokenOverride) {
    if (!tokenOverride && !savedToken()) {
        return DovuCreditsFailure(DovuCreditsError::of(DovuCreditsError::Kind::notSignedIn));
    }
    const auto identifier = trimmedText(app);
    if (identifier.empty()) {
        return DovuCreditsFailure(DovuCreditsError::serverError(400, "Missing app identifier."));
    }
    // Caps that are absent, not above 0 or not finite travel as null, which removes the cap.
    nlohmann::json body = {{"app", identifier},
                           {"daily_limit_credits", capValue(dailyLimitCredits)},
                           {"monthly_limit_credits", capValue(monthlyLimitCredits)}};
    if (lowBalanceThresholdCredits) {
        body["low_balance_threshold_credits"] = capValue(lowBalanceThresholdCredits);
    }
    auto encoded = encodedBody(body);
    if (!encoded) {
        return encoded.error();
    }
    auto reply = sendAuthorised("PUT", "/v1/app-budgets", tokenOverride, std::chrono::seconds(15), std::move(*encoded));
    if (!reply) {
        return reply.error();
    }
    return budgetFromReply(reply->body);
}

DovuCreditsResult<void> DovuCreditsAccountManager::deleteAppBudget(std::string_view app,
                                                                   std::optional<std::string> tokenOverride) {
    if (!tokenOverride && !savedToken()) {
        return DovuCreditsFailure(DovuCreditsError::of(DovuCreditsError::Kind::notSignedIn));
    }
    const auto identifier = trimmedText(app);
    if (identifier.empty()) {
        return DovuCreditsFailure(DovuCreditsError::serverError(400, "Missing app identifier."));
    }
    auto reply = sendAuthorised("DELETE", "/v1/app-budgets/" + platform::percentEncodePathSegment(identifier),
                                tokenOverride, std::chrono::seconds(15), std::nullopt);
    if (!reply) {
        return reply.error();
    }
    return {};
}

DovuCreditsResult<DovuGatewayAIModelsResponse>
DovuCreditsAccountManager::fetchAvailableAIProviders(std::optional<std::string> tokenOverride) {
    auto reply = sendAuthorised("GET", "/v1/ai/models", tokenOverride, std::chrono::seconds(12), std::nullopt);
    if (!reply) {
        return reply.error();
    }
    return decodeRecord<DovuGatewayAIModelsResponse>(reply->body);
}

void DovuCreditsAccountManager::signOut() {
    if (const auto token = savedToken()) {
        if (auto base = requestBase(); base && platform::Url::parse(*base + "/v1/logout")) {
            platform::HttpRequest request{
                .method = "POST", .url = *base + "/v1/logout", .timeout = std::chrono::seconds(8)};
            request.headers = {{"Authorization", "Bearer " + *token}, {"X-Zizivo-App", currentAppHeader()}};
            // Whatever the gateway answers, the local token goes.
            (void)m_context.transport->send(request);
        }
    }
    clearLocalToken();
}

DovuCreditsResult<platform::HttpResponse> DovuCreditsAccountManager::sendSignInRequest(const std::string& path,
                                                                                       const nlohmann::json& body) {
    auto base = requestBase();
    if (!base) {
        return base.error();
    }
    const auto address = *base + path;
    if (!platform::Url::parse(address)) {
        return DovuCreditsFailure(DovuCreditsError::of(DovuCreditsError::Kind::invalidGatewayURL));
    }
    platform::HttpRequest request{.method = "POST", .url = address, .timeout = std::chrono::seconds(15)};
    request.headers = {{"Content-Type", "application/json"}};
    auto encoded = encodedBody(body);
    if (!encoded) {
        return encoded.error();
    }
    request.body = std::move(*encoded);
    auto reply = m_context.transport->send(request);
    if (!reply) {
        return DovuCreditsFailure(reply.error());
    }
    return std::move(reply).value();
}

DovuCreditsResult<DovuDeviceSignInStart> DovuCreditsAccountManager::startDeviceSignIn(const std::string& clientName) {
    auto reply = sendSignInRequest("/v1/device/code", {{"client", clientName + " Linux"}});
    if (!reply) {
        return reply.error();
    }
    if (reply->status < 200 || reply->status > 299) {
        return DovuCreditsFailure(DovuCreditsError::serverError(reply->status, bodyText(*reply)));
    }
    return decodeRecord<DovuDeviceSignInStart>(reply->body);
}

namespace {

std::optional<std::string> accessToken(const nlohmann::json& object) {
    const auto it = object.find("access_token");
    if (it != object.end() && it->is_string() && !it->get<std::string>().empty()) {
        return it->get<std::string>();
    }
    return std::nullopt;
}

nlohmann::json objectOrEmpty(const std::string& body) {
    auto json = platform::JsonText::parse(body);
    if (!json.is_object()) {
        return nlohmann::json::object();
    }
    return json;
}

} // namespace

DovuCreditsResult<DovuDevicePollResult> DovuCreditsAccountManager::pollDeviceSignIn(const std::string& deviceCode) {
    auto reply = sendSignInRequest("/v1/device/token", {{"device_code", deviceCode}});
    if (!reply) {
        return reply.error();
    }
    const auto object = objectOrEmpty(reply->body);
    const bool success = reply->status >= 200 && reply->status <= 299;
    if (auto token = accessToken(object); success && token) {
        if (auto saved = saveToken(*token); !saved) {
            return DovuCreditsFailure(DovuCreditsError::signInFailed(saved.error().message));
        }
        return DovuDevicePollResult::approved(*token);
    }
    if (const auto it = object.find("error"); it != object.end() && it->is_string()) {
        using Kind = DovuDevicePollResult::Kind;
        const auto code = it->get<std::string>();
        if (code == "authorization_pending") {
            return DovuDevicePollResult::of(Kind::pending);
        }
        if (code == "slow_down") {
            return DovuDevicePollResult::of(Kind::slowDown);
        }
        if (code == "access_denied") {
            return DovuDevicePollResult::of(Kind::denied);
        }
        if (code == "expired_token" || code == "invalid_grant") {
            return DovuDevicePollResult::of(Kind::expired);
        }
    }
    return DovuCreditsFailure(DovuCreditsError::serverError(reply->status, bodyText(*reply)));
}

DovuCreditsResult<std::string> DovuCreditsAccountManager::redeemConnectCode(const std::string& code,
                                                                            const std::string& codeVerifier) {
    // A browser may bring back any bytes (a callback's "%FF"); such a code is no code of ours.
    if (!platform::Utf8::isValid(code)) {
        return DovuCreditsFailure(
            DovuCreditsError::signInFailed(dovuText("The connection code from the browser is not valid text.",
                                                    "Tarayıcıdan gelen bağlantı kodu geçerli bir metin değil.")));
    }
    auto reply = sendSignInRequest("/v1/connect/token", {{"code", code}, {"code_verifier", codeVerifier}});
    if (!reply) {
        return reply.error();
    }
    if (reply->status >= 200 && reply->status <= 299) {
        if (auto token = accessToken(objectOrEmpty(reply->body))) {
            if (auto saved = saveToken(*token); !saved) {
                return DovuCreditsFailure(DovuCreditsError::signInFailed(saved.error().message));
            }
            return *token;
        }
    }
    return DovuCreditsFailure(DovuCreditsError::serverError(reply->status, bodyText(*reply)));
}

} // namespace dovu
