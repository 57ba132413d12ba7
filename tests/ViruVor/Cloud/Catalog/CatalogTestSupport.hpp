#pragma once

#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "Platform/Core/Time/IsoDate.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelRegistry.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TemporaryDirectory.hpp"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace catalog_testing {

inline std::string fixtureText(const std::string& name) {
    return platform::AtomicFile::read(std::string(DOVU_TEST_FIXTURES) + "/catalog/" + name).value();
}

// The two-model fixture with its models list replaced or its version changed.
inline std::string catalogueText(const std::string& version = "2026.12.1", bool withModels = true) {
    auto json = nlohmann::json::parse(fixtureText("two-models.json"));
    json["catalogVersion"] = version;
    if (!withModels) {
        json["models"] = nlohmann::json::array();
    }
    return json.dump();
}

// Curl on loopback that records every request and sends requests for one address prefix to
// another, so code with fixed local addresses talks to the test's servers.
class RecordingTransport final : public platform::HttpTransport {
public:
    void rewrite(std::string prefix, std::string replacement) {
        m_rewrites.emplace_back(std::move(prefix), std::move(replacement));
    }

    platform::Result<platform::HttpResponse> send(const platform::HttpRequest& request) override {
        return m_inner.send(recorded(request));
    }
    platform::Result<platform::HttpResponse> stream(const platform::HttpRequest& request, const HeadHandler& onHead,
                                                    const ChunkHandler& onChunk) override {
        return m_inner.stream(recorded(request), onHead, onChunk);
    }

    std::vector<platform::HttpRequest> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    platform::HttpRequest recorded(platform::HttpRequest request) {
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        for (const auto& [prefix, replacement] : m_rewrites) {
            if (request.url.starts_with(prefix)) {
                request.url = replacement + request.url.substr(prefix.size());
            }
        }
        return request;
    }

    platform::CurlHttpTransport m_inner;
    std::vector<std::pair<std::string, std::string>> m_rewrites;
    mutable std::mutex m_mutex;
    std::vector<platform::HttpRequest> m_requests; // Guarded by m_mutex.
};

inline std::optional<std::string> headerOf(const platform::HttpRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// A catalogue server on loopback answering GET /models.json with what the test sets.
class CatalogueServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::optional<std::string> etag;
    };

    CatalogueServer() {
        m_http.server().Get("/models.json", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            response.status = m_reply.status;
            if (m_reply.etag) {
                response.set_header("ETag", *m_reply.etag);
            }
            if (!m_reply.body.empty()) {
                response.set_content(m_reply.body, "application/json");
            }
        });
        m_http.start();
    }

    void reply(Reply reply) {
        std::lock_guard lock(m_mutex);
        m_reply = std::move(reply);
    }
    std::string url() const { return m_http.url("/models.json"); }
    void stop() { m_http.stop(); }

private:
    testing_support::LocalHttpServer m_http;
    std::mutex m_mutex;
    Reply m_reply; // Guarded by m_mutex.
};

inline platform::SystemTime at(const char* text) {
    return *platform::IsoDate::parse(text);
}

// A registry context on the test's transport, clock, settings and warnings. The default address
// is a closed loopback port, so nothing leaves the machine.
struct RegistryEnvironment {
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    platform::SystemTime now = at("2026-12-21T10:00:00Z");
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> defaults;
    std::optional<std::filesystem::path> bundledCatalogFile;
    std::string defaultCatalogURL = "https://127.0.0.1:9/api/v1/ai/models.json";
    std::vector<std::string> warnings;

    dovu::DovuAIModelRegistry::Context context() {
        dovu::DovuAIModelRegistry::Context context;
        context.transport = transport;
        context.environment = [this](const std::string& name) -> std::optional<std::string> {
            const auto it = variables.find(name);
            return it == variables.end() ? std::nullopt : std::optional(it->second);
        };
        context.userDefault = [this](const std::string& key) -> std::optional<std::string> {
            const auto it = defaults.find(key);
            return it == defaults.end() ? std::nullopt : std::optional(it->second);
        };
        context.bundledCatalogFile = bundledCatalogFile;
        context.defaultCatalogURL = defaultCatalogURL;
        context.now = [this] { return now; };
        context.warn = [this](std::string_view message) { warnings.emplace_back(message); };
        return context;
    }
};

} // namespace catalog_testing
