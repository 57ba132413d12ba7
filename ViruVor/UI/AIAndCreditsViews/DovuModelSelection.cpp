#include "ViruVor/UI/AIAndCreditsViews/DovuModelSelection.hpp"

#include "Platform/Core/Network/Url.hpp"
#include "ViruVor/System/DovuTextTrimming.hpp"
#include "ViruVor/System/DovuUnicodeText.hpp"

namespace dovu {

namespace {

std::string lower(std::string_view text) {
    return DovuUnicodeText::lowercased(text);
}

constexpr std::string_view openAICompatible = "openai-compatible";

bool isOllamaRow(const DovuUnifiedModelRowItem& row) {
    return DovuUnicodeText::equalsIgnoringCase(row.providerId, "ollama");
}

// The configuration the row asks for, before any question of where the key goes.
DovuAIConfig proposedConfig(const DovuUnifiedModelRowItem& row, const DovuAIConfig& current,
                            const DovuAIModelCatalogDocument& document, std::string_view gatewayBaseURL) {
    const auto gateway = DovuModelSelection::gatewayChatEndpoint(gatewayBaseURL);
    if (row.isRuvazevuManaged) {
        return DovuAIConfig{DovuAIProvider::ruvazevuCredits, gateway, row.apiModelId};
    }
    if (row.isLocal && isOllamaRow(row)) {
        return DovuAIConfig{DovuAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat",
                            row.ollamaTag.value_or(row.apiModelId)};
    }
    const auto provider = document.provider(row.providerId);
    if (row.isLocal) {
        const std::string base =
            provider && !provider->defaultBaseUrl.empty() ? provider->defaultBaseUrl : "http://127.0.0.1:1234/v1";
        const std::string path = provider && !provider->chatPath.empty() ? provider->chatPath : "/chat/completions";
        return DovuAIConfig{DovuAIProvider::openAI, DovuModelSelection::joinedEndpoint(base, path), row.apiModelId};
    }
    if (current.provider == DovuAIProvider::ruvazevuCredits) {
        return DovuAIConfig{DovuAIProvider::ruvazevuCredits, gateway, row.id};
    }
    if (provider && provider->apiFormat == openAICompatible) {
        return DovuAIConfig{DovuAIProvider::openAI,
                            DovuModelSelection::joinedEndpoint(provider->defaultBaseUrl, provider->chatPath),
                            row.apiModelId};
    }
    return DovuAIConfig{DovuAIProvider::openAI, DovuAIProvider::openAIEndpoint, row.apiModelId};
}

bool sameOrigin(std::string_view left, std::string_view right) {
    const auto a = platform::Url::parse(left);
    const auto b = platform::Url::parse(right);
    if (!a || !b) {
        return DovuTextTrimming::trimmingWhitespaceAndNewlines(left) ==
               DovuTextTrimming::trimmingWhitespaceAndNewlines(right);
    }
    return a->sameOrigin(*b);
}

} // namespace

bool DovuModelSelection::isRowSelected(const DovuUnifiedModelRowItem& row, std::string_view configuredModel) {
    const auto model = lower(DovuTextTrimming::trimmingWhitespaceAndNewlines(configuredModel));
    if (model == lower(row.apiModelId) || model == lower(row.id)) {
        return true;
    }
    return row.ollamaTag && model == lower(*row.ollamaTag);
}

std::optional<DovuUnifiedModelRowItem> DovuModelSelection::pick(const std::vector<DovuUnifiedModelRowItem>& rows,
                                                                std::initializer_list<std::string_view> candidates) {
    for (const auto candidate : candidates) {
        const auto wanted = lower(candidate);
        for (const auto& row : rows) {
            if (lower(row.id) == wanted || lower(row.apiModelId) == wanted) {
                return row;
            }
        }
    }
    return std::nullopt;
}

DovuQuickPicks DovuModelSelection::quickPicks(const std::vector<DovuUnifiedModelRowItem>& rows) {
    DovuQuickPicks picks;
    picks.automatic = pick(rows, {"ruvazevu/ruvazevu-auto", "ruvazevu-auto", "openai/gpt-5-mini"});
    picks.fastAndEconomical = pick(rows, {"openai/gpt-5-mini", "google/gemini-2.5-flash"});
    picks.mostCapable = pick(rows, {"anthropic/claude-sonnet-4-5", "openai/gpt-5", "google/gemini-2.5-pro"});
    for (const auto& row : rows) {
        if (row.isLocal && row.isInstalledLocally) {
            picks.freeLocal = row;
            break;
        }
    }
    if (!picks.freeLocal) {
        picks.freeLocal = pick(rows, {"ollama/qwen3:8b", "ollama/llama3.2", "ollama/gemma3:12b"});
    }
    return picks;
}

std::string DovuModelSelection::activeModelName(const std::vector<DovuUnifiedModelRowItem>& rows,
                                                std::string_view configuredModel) {
    for (const auto& row : rows) {
        if (isRowSelected(row, configuredModel)) {
            return row.displayName;
        }
    }
    if (!configuredModel.empty()) {
        return std::string(configuredModel);
    }
    return "Ruvazevu Auto";
}

std::string DovuModelSelection::gatewayChatEndpoint(std::string_view gatewayBaseURL) {
    return joinedEndpoint(gatewayBaseURL, "/v1/ai/chat/completions");
}

std::string DovuModelSelection::joinedEndpoint(std::string_view base, std::string_view path) {
    while (!base.empty() && base.front() == '/') {
        base.remove_prefix(1);
    }
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    return std::string(base) + std::string(path);
}

DovuModelSelectionOutcome DovuModelSelection::select(const DovuUnifiedModelRowItem& row, const DovuAIConfig& current,
                                                     const DovuAIModelCatalogDocument& document,
                                                     std::string_view gatewayBaseURL, bool hasSavedAPIKey) {
    auto proposed = proposedConfig(row, current, document, gatewayBaseURL);
    const bool keyWouldMove = hasSavedAPIKey && current.provider == DovuAIProvider::openAI &&
                              proposed.provider == DovuAIProvider::openAI &&
                              !sameOrigin(current.endpointURL, proposed.endpointURL);
    return {keyWouldMove ? DovuModelSelectionOutcome::Kind::confirmHost : DovuModelSelectionOutcome::Kind::apply,
            std::move(proposed)};
}

} // namespace dovu
