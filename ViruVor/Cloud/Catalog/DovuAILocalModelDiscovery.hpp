#pragma once

#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogDocument.hpp"
#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogSnapshot.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class HttpTransport;
} // namespace platform

namespace dovu {

// Asks a local Ollama server ("/api/tags") and a local LM Studio server ("/models") which
// models they hold and links each to its catalogue entry. Replies are read leniently: an element
// without a usable name is skipped, and a server whose reply is not the expected listing
// contributes nothing.
struct DovuAILocalModelDiscovery {
    static constexpr std::chrono::milliseconds probeTimeout{1400};

    // The base address without leading or trailing "/", plus `path`; none when that is not a URL.
    static std::optional<std::string> listingURL(std::string_view baseURL, std::string_view path);

    static std::vector<DovuAIDiscoveredLocalModel> ollamaModels(std::string_view body,
                                                                const DovuAIModelCatalogDocument& catalogue);
    static std::vector<DovuAIDiscoveredLocalModel> lmStudioModels(std::string_view body,
                                                                  const DovuAIModelCatalogDocument& catalogue);

    // Ollama first, then LM Studio, one after the other; each in the order its server listed them.
    static std::vector<DovuAIDiscoveredLocalModel> discover(platform::HttpTransport& transport,
                                                            const DovuAIModelCatalogDocument& catalogue,
                                                            std::string_view ollamaBaseURL,
                                                            std::string_view lmStudioBaseURL);
};

} // namespace dovu
