#pragma once

#include "Platform/Core/Result.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class HttpTransport;
}

namespace dovu {

// A failure of the agent-browser client: one of its own (code 401, 400, 502 or the reply's
// HTTP status), or a transport or serialisation failure passed on unchanged (code 0).
struct KestrabelBridgeError {
    static constexpr const char* domain = "KestrabelBridge";
    int code = 0;
    std::string description;
    std::optional<platform::Error> underlying;
};

template <typename T>
using KestrabelResult = platform::Result<T, KestrabelBridgeError>;

// Client of the agent-browser app's authenticated API on 127.0.0.1. Calls block (run them off
// the UI thread). The token is read anew for every call and goes only to a listener of the
// current user.
class KestrabelBridge {
public:
    static constexpr int defaultPort = 47891;
    // Whether the listener on a loopback port belongs to the current user.
    using ListenerCheck = std::function<bool(int port)>;

    // Without a base folder the token is looked for in ~/.kestrabel, then ~/.ruzezuvivor.
    KestrabelBridge(int port, std::optional<std::filesystem::path> baseDirectory,
                    std::shared_ptr<platform::HttpTransport> transport, ListenerCheck isOwnListener = {});
    ~KestrabelBridge();
    KestrabelBridge(const KestrabelBridge&) = delete;
    KestrabelBridge& operator=(const KestrabelBridge&) = delete;

    // Port 47891 with the default folders and a libcurl transport.
    static KestrabelBridge& shared();

    int port() const { return m_port; }
    const std::filesystem::path& baseDirectoryURL() const { return m_baseDirectory; }
    std::filesystem::path tokenFileURL() const { return m_baseDirectory / "token"; }

    // A token of at least 16 characters from a regular file that only its owner, this user, can read.
    std::optional<std::string> readToken() const;
    struct TokenSearch {
        std::optional<std::string> token;
        // Why a token file that exists was not used (another owner, or readable by others), when
        // no token was found.
        std::optional<std::string> refusal;
    };
    TokenSearch findToken() const;

    struct Health {
        bool running = false;
        std::optional<std::string> version;
    };
    Health checkHealth() const;

    KestrabelResult<nlohmann::json> call(std::string path, const std::string& method,
                                         const std::optional<nlohmann::json>& body, double timeoutSeconds) const;

    // Loads `url` in a throw-away profile and returns the page's compact snapshot text; the profile
    // is released in the background afterwards.
    KestrabelResult<std::string> ephemeralWebLookup(const std::string& url, const std::string& agentId);
    bool openExternalLink(const std::string& url, const std::string& agentId, bool bringToFront);

    // Blocks until every background release has finished.
    void waitForReleases();

private:
    struct Releases;

    void startRelease(const std::string& agentId);
    void waitForRelease(const std::string& agentId);

    int m_port;
    std::filesystem::path m_baseDirectory;
    std::optional<std::filesystem::path> m_legacyDirectory;
    std::shared_ptr<platform::HttpTransport> m_transport;
    ListenerCheck m_isOwnListener;
    std::shared_ptr<Releases> m_releases;
};

} // namespace dovu
