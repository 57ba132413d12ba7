#pragma once

#include "ViruVor/Cloud/Catalog/DovuAILocalizedText.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dovu {

class DovuJsonCursor;

// One model of the AI model catalogue and its parts. Read strictly from JSON (fromJSON throws
// DovuJsonDecodingError naming the key path of the first fault); written in declaration order
// with no nulls.

struct DovuAIModelModalities {
    std::vector<std::string> input;
    std::vector<std::string> output;

    bool operator==(const DovuAIModelModalities&) const = default;
    static DovuAIModelModalities fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

struct DovuAIModelCapabilities {
    bool toolCalling = false;
    bool parallelToolCalling = false;
    bool vision = false;
    bool reasoning = false;
    bool structuredOutputs = false;
    bool jsonMode = false;
    bool streaming = false;
    bool systemPrompt = false;
    bool promptCaching = false;
    bool webSearch = false;
    bool computerUse = false;
    bool codeExecution = false;
    bool pdfInput = false;
    bool audioInput = false;
    bool audioOutput = false;

    bool operator==(const DovuAIModelCapabilities&) const = default;
    static DovuAIModelCapabilities fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

struct DovuAIModelPricing {
    std::string currency;
    std::optional<double> inputPer1M;
    std::optional<double> outputPer1M;
    std::optional<double> cachedInputPer1M;
    std::optional<double> cacheWritePer1M;
    std::optional<double> batchInputPer1M;
    std::optional<double> batchOutputPer1M;
    bool freeTierAvailable = false;

    bool operator==(const DovuAIModelPricing&) const = default;
    // No input and no output price, or prices of exactly zero.
    bool isFree() const;
    static DovuAIModelPricing fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

struct DovuAIModelPerformance {
    std::string speedTier;
    std::optional<std::int64_t> tokensPerSecEstimate;
    std::optional<std::int64_t> ttftMsEstimate;
    std::optional<std::int64_t> qualityScore;
    std::optional<std::int64_t> codingScore;
    std::optional<std::int64_t> agenticScore;
    std::optional<std::int64_t> visionScore;
    std::optional<std::int64_t> reasoningScore;

    bool operator==(const DovuAIModelPerformance&) const = default;
    static DovuAIModelPerformance fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

struct DovuAILocalModelSpecs {
    std::optional<double> parameterSizeB;
    std::optional<double> activeParametersB;
    std::optional<std::string> architecture;
    std::optional<std::string> quantizationDefault;
    std::optional<std::vector<std::string>> quantizations;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<double> diskSizeGb;
    std::optional<std::int64_t> kvCacheMbPer4k;
    std::optional<bool> appleSiliconOptimized;
    std::optional<std::string> ollamaTag;
    std::optional<std::string> lmStudioId;
    std::optional<std::string> mlxRepo;
    std::optional<std::string> huggingFaceRepo;

    bool operator==(const DovuAILocalModelSpecs&) const = default;
    static DovuAILocalModelSpecs fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

// How well a local model fits this machine's memory.
enum class DovuAIRamFit { comfortable, tight, exceeds, cloud };
std::string_view rawValue(DovuAIRamFit fit);
std::optional<DovuAIRamFit> ramFitFromRawValue(std::string_view text);

struct DovuAIModelSpec {
    std::string id;
    std::string providerId;
    std::string apiModelId;
    std::vector<std::string> aliases;
    std::string displayName;
    std::string family;
    std::string vendor;
    std::string tier;
    std::string deployment;
    std::string status;
    std::optional<std::string> releaseDate;
    std::optional<std::string> knowledgeCutoff;
    std::optional<std::string> license;
    std::int64_t contextWindow = 0;
    std::int64_t maxOutputTokens = 0;
    std::int64_t defaultMaxOutputTokens = 0;
    double defaultTemperature = 0;
    bool supportsTemperature = false;
    bool usesMaxCompletionTokens = false;
    DovuAIModelModalities modalities;
    DovuAIModelCapabilities capabilities;
    std::vector<std::string> reasoningEffortLevels;
    std::optional<DovuAIModelPricing> pricing;
    std::optional<DovuAIModelPerformance> performance;
    std::optional<DovuAILocalModelSpecs> localSpecs;
    std::vector<std::string> recommendedFor;
    std::vector<std::string> tags;
    std::int64_t sortOrder = 0;
    DovuAILocalizedText summary;
    DovuAILocalizedList strengths;
    DovuAILocalizedList limitations;

    bool operator==(const DovuAIModelSpec&) const = default;

    // "local" in any letter case (full Unicode lower-casing, no trimming).
    bool isLocal() const;
    // Memory in GiB; inclusive comparisons against the recommended amount, then the minimum.
    DovuAIRamFit ramFit(double hostRamGB) const;

    static DovuAIModelSpec fromJSON(const DovuJsonCursor& json);
    nlohmann::ordered_json toJSON() const;
};

} // namespace dovu
