#include "ViruVor/Cloud/Agent/KestrabelBridge.hpp"

#include "Platform/Core/Files/AppPaths.hpp"
#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "Platform/Core/Network/HttpTransport.hpp"
#include "Platform/Core/Network/LoopbackListenerOwner.hpp"
#include "Platform/Core/Network/Url.hpp"
#include "Platform/Core/Text/JsonText.hpp"
#include "ViruVor/Localization/GraphemeBoundaries.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"

#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dovu {
namespace {

constexpr std::size_t kMinimumTokenLength = 16;
constexpr std::size_t kMaximumTokenFileSize = 64 * 1024;
constexpr const char* kAIClient = "zozirovo";

KestrabelBridgeError bridgeError(int code, std::string description) {
    return {code, std::move(description), {}};
}

KestrabelBridgeError passedOn(platform::Error error) {
    auto description = error.message;
    return {0, std::move(description), std::move(error)};
}

// What reading a token file gave: its text, or why it was not taken (none when it is missing or
// cannot be read at all).
struct TokenFileText {
    std::optional<std::string> text;
    std::optional<std::string> refusal;
};

// Only a regular file of this user that nobody else can read or write counts; anything else may
// have been planted or seen by another user.
TokenFileText readPrivateFile(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    TokenFileText result;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > kMaximumTokenFileSize) {
        // Not a token file at all.
    } else if (info.st_uid != ::geteuid()) {
        result.refusal = "Kestrabel API token file " + path.string() + " belongs to another user, so it is not used.";
    } else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        result.refusal = "Kestrabel API token file " + path.string() +
                         " can be read or changed by other users, so it is not used; make it private with: chmod 600 " +
                         path.string();
    } else {
        std::string text(static_cast<std::size_t>(info.st_size), '\0');
        const auto read = ::read(descriptor, text.data(), text.size());
        if (read >= 0) {
            text.resize(static_cast<std::size_t>(read));
            result.text = std::move(text);
        }
    }
    ::close(descriptor);
    return result;
}

std::chrono::milliseconds millisecondsOf(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

} // namespace

struct KestrabelBridge::Releases {
    std::mutex mutex;
    std::condition_variable finished;
    std::map<std::string, int> pending; // Guarded by mutex: running releases per agent id.
    std::vector<std::thread> threads;   // Guarded by mutex.
};

KestrabelBridge::KestrabelBridge(int port, std::optional<std::filesystem::path> baseDirectory,
                                 std::shared_ptr<platform::HttpTransport> transport, ListenerCheck isOwnListener)
    : m_port(port), m_transport(std::move(transport)), m_isOwnListener(std::move(isOwnListener)),
      m_releases(std::make_shared<Releases>()) {
    if (baseDirectory) {
        m_baseDirectory = *baseDirectory;
    } else {
        const auto home = platform::AppPaths::homeDirectory();
        m_baseDirectory = home / ".kestrabel";
        m_legacyDirectory = home / ".ruzezuvivor";
    }
    if (!m_isOwnListener) {
        m_isOwnListener = [](int listenerPort) {
            return platform::LoopbackListenerOwner::isOwnedBy(listenerPort, ::geteuid());
        };
    }
}

KestrabelBridge::~KestrabelBridge() {
    waitForReleases();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_releases->mutex);
        threads.swap(m_releases->threads);
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

KestrabelBridge& KestrabelBridge::shared() {
    static KestrabelBridge bridge(defaultPort, std::nullopt, std::make_shared<platform::CurlHttpTransport>());
    return bridge;
}

std::optional<std::string> KestrabelBridge::readToken() const {
    return findToken().token;
}

KestrabelBridge::TokenSearch KestrabelBridge::findToken() const {
    std::vector<std::filesystem::path> candidates = {tokenFileURL()};
    if (m_legacyDirectory) {
        candidates.push_back(*m_legacyDirectory / "token");
    }
    TokenSearch search;
    for (const auto& candidate : candidates) {
        auto contents = readPrivateFile(candidate);
        if (!contents.text) {
            if (!search.refusal) {
                search.refusal = std::move(contents.refusal);
            }
            continue;
        }
        std::string token(DovuTextTrimming::trimmingWhitespaceAndNewlines(*contents.text));
        if (GraphemeBoundaries::countOf(token) >= kMinimumTokenLength) {
            return {std::move(token), std::nullopt};
        }
    }
    return search;
}

KestrabelBridge::Health KestrabelBridge::checkHealth() const {
    const auto address = "http://127.0.0.1:" + std::to_string(m_port) + "/api/health";
    if (!platform::Url::parse(address)) {
        return {};
    }
    platform::HttpRequest request;
    request.url = address;
    request.timeout = std::chrono::milliseconds(1500);
    const auto response = m_transport->send(request);
    if (!response || response->status != 200) {
        return {};
    }
    const auto object = platform::JsonText::parse(response->body);
    if (!object.is_object() || !object.contains("ok") || object["ok"] != true) {
        return {};
    }
    Health health{true, std::nullopt};
    if (const auto version = object.find("version"); version != object.end() && version->is_string()) {
        health.version = version->get<std::string>();
    }
    return health;
}

KestrabelResult<nlohmann::json> KestrabelBridge::call(std::string path, const std::string& method,
                                                      const std::optional<nlohmann::json>& body,
                                                      double timeoutSeconds) const {
    const auto found = findToken();
    if (!found.token) {
        return bridgeError(401, found.refusal.value_or("Kestrabel API token not found (~/.kestrabel/token)."));
    }
    const auto& token = found.token;
    if (!path.starts_with('/')) {
        path.insert(0, "/");
    }
    const auto address = "http://127.0.0.1:" + std::to_string(m_port) + path;
    if (!platform::Url::parse(address)) {
        return bridgeError(400, "Invalid Kestrabel endpoint path.");
    }
    platform::HttpRequest request;
    request.method = method;
    request.url = address;
    request.timeout = millisecondsOf(timeoutSeconds);
    request.headers = {{"Authorization", "Bearer " + *token}, {"Content-Type", "application/json"}};
    if (body && method != "GET") {
        try {
            request.body = body->dump();
        } catch (const nlohmann::json::exception& error) {
            return passedOn(platform::makeError("encoding", error.what()));
        }
    }
    // The token is the running agent browser's secret: it goes to no other user's listener.
    if (!m_isOwnListener(m_port)) {
        return bridgeError(403,
                           "The listener on port " + std::to_string(m_port) + " does not belong to the current user.");
    }
    const auto response = m_transport->send(request);
    if (!response) {
        return passedOn(response.error());
    }
    if (response->status == 0) {
        return bridgeError(502, "No HTTP response from Kestrabel.");
    }
    auto object = platform::JsonText::parse(response->body);
    if (object.is_discarded() || !object.is_object()) {
        object = nlohmann::json::object();
    }
    if (response->status >= 200 && response->status <= 299) {
        return object;
    }
    if (const auto error = object.find("error"); error != object.end() && error->is_string()) {
        return bridgeError(response->status, error->get<std::string>());
    }
    return bridgeError(response->status, "HTTP " + std::to_string(response->status));
}

KestrabelResult<std::string> KestrabelBridge::ephemeralWebLookup(const std::string& url, const std::string& agentId) {
    waitForRelease(agentId);
    const auto opened = call("/api/agent/open", "POST",
                             nlohmann::json{{"agentId", agentId},
                                            {"url", url},
                                            {"ephemeral", true},
                                            {"snapshot", true},
                                            {"tokenMode", "max"},
                                            {"focus", false},
                                            {"aiClient", kAIClient}},
                             30);
    if (!opened) {
        return opened.error();
    }
    struct ReleaseOnExit {
        KestrabelBridge& bridge;
        const std::string& agentId;
        ~ReleaseOnExit() { bridge.startRelease(agentId); }
    } release{*this, agentId};

    if (const auto snapshot = opened->find("snapshot"); snapshot != opened->end() && snapshot->is_object()) {
        if (const auto text = snapshot->find("compactText");
            text != snapshot->end() && text->is_string() && !text->get<std::string>().empty()) {
            return text->get<std::string>();
        }
    }
    const auto snapshot =
        call("/api/agent/snapshot", "POST", nlohmann::json{{"agentId", agentId}, {"format", "compact"}}, 30);
    if (!snapshot) {
        return snapshot.error();
    }
    for (const char* key : {"compactText", "text"}) {
        if (const auto text = snapshot->find(key);
            text != snapshot->end() && text->is_string() && !text->get<std::string>().empty()) {
            return text->get<std::string>();
        }
    }
    return "Loaded " + url + " via Kestrabel.";
}

bool KestrabelBridge::openExternalLink(const std::string& url, const std::string& agentId, bool bringToFront) {
    if (!checkHealth().running) {
        return false;
    }
    waitForRelease(agentId);
    const auto opened =
        call("/api/agent/open", "POST",
             nlohmann::json{{"agentId", agentId}, {"url", url}, {"focus", bringToFront}, {"aiClient", kAIClient}}, 8);
    if (!opened) {
        return false;
    }
    (void)call("/api/agent/release", "POST", nlohmann::json{{"agentId", agentId}}, 4);
    return true;
}

void KestrabelBridge::startRelease(const std::string& agentId) {
    std::lock_guard lock(m_releases->mutex);
    ++m_releases->pending[agentId];
    m_releases->threads.emplace_back([this, agentId] {
        (void)call("/api/agent/release", "POST", nlohmann::json{{"agentId", agentId}, {"deleteProfile", true}}, 30);
        std::lock_guard done(m_releases->mutex);
        if (--m_releases->pending[agentId] == 0) {
            m_releases->pending.erase(agentId);
        }
        m_releases->finished.notify_all();
    });
}

void KestrabelBridge::waitForRelease(const std::string& agentId) {
    std::unique_lock lock(m_releases->mutex);
    m_releases->finished.wait(lock, [&] { return !m_releases->pending.contains(agentId); });
}

void KestrabelBridge::waitForReleases() {
    std::unique_lock lock(m_releases->mutex);
    m_releases->finished.wait(lock, [&] { return m_releases->pending.empty(); });
}

} // namespace dovu
