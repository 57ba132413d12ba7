#include "ViruVor/Cloud/Catalog/DovuAIModelRecord.hpp"

#include "ViruVor/Cloud/Json/DovuJsonCursor.hpp"
#include "ViruVor/System/DovuUnicodeText.hpp"

namespace dovu {
namespace {

template <typename T>
void putOptional(nlohmann::ordered_json& json, const char* key, const std::optional<T>& value) {
    if (value) {
        json[key] = *value;
    }
}

template <typename T>
void putOptionalRecord(nlohmann::ordered_json& json, const char* key, const std::optional<T>& value) {
    if (value) {
        json[key] = value->toJSON();
    }
}

} // namespace

DovuAIModelModalities DovuAIModelModalities::fromJSON(const DovuJsonCursor& json) {
    json.object();
    return {json.strings("input"), json.strings("output")};
}

nlohmann::ordered_json DovuAIModelModalities::toJSON() const {
    return {{"input", input}, {"output", output}};
}

DovuAIModelCapabilities DovuAIModelCapabilities::fromJSON(const DovuJsonCursor& json) {
    DovuAIModelCapabilities c;
    c.toolCalling = json.flag("toolCalling");
    c.parallelToolCalling = json.flag("parallelToolCalling");
    c.vision = json.flag("vision");
    c.reasoning = json.flag("reasoning");
    c.structuredOutputs = json.flag("structuredOutputs");
    c.jsonMode = json.flag("jsonMode");
    c.streaming = json.flag("streaming");
    c.systemPrompt = json.flag("systemPrompt");
    c.promptCaching = json.flag("promptCaching");
    c.webSearch = json.flag("webSearch");
    c.computerUse = json.flag("computerUse");
    c.codeExecution = json.flag("codeExecution");
    c.pdfInput = json.flag("pdfInput");
    c.audioInput = json.flag("audioInput");
    c.audioOutput = json.flag("audioOutput");
    return c;
}

nlohmann::ordered_json DovuAIModelCapabilities::toJSON() const {
    return {{"toolCalling", toolCalling},
            {"parallelToolCalling", parallelToolCalling},
            {"vision", vision},
            {"reasoning", reasoning},
            {"structuredOutputs", structuredOutputs},
            {"jsonMode", jsonMode},
            {"streaming", streaming},
            {"systemPrompt", systemPrompt},
            {"promptCaching", promptCaching},
            {"webSearch", webSearch},
            {"computerUse", computerUse},
            {"codeExecution", codeExecution},
            {"pdfInput", pdfInput},
            {"audioInput", audioInput},
            {"audioOutput", audioOutput}};
}

bool DovuAIModelPricing::isFree() const {
    // -0.0 == 0 holds, so a negative zero counts as zero.
    return (!inputPer1M || *inputPer1M == 0) && (!outputPer1M || *outputPer1M == 0);
}

DovuAIModelPricing DovuAIModelPricing::fromJSON(const DovuJsonCursor& json) {
    DovuAIModelPricing p;
    p.currency = json.string("currency");
    p.inputPer1M = json.optionalNumber("inputPer1M");
    p.outputPer1M = json.optionalNumber("outputPer1M");
    p.cachedInputPer1M = json.optionalNumber("cachedInputPer1M");
    p.cacheWritePer1M = json.optionalNumber("cacheWritePer1M");
    p.batchInputPer1M = json.optionalNumber("batchInputPer1M");
    p.batchOutputPer1M = json.optionalNumber("batchOutputPer1M");
    p.freeTierAvailable = json.flag("freeTierAvailable");
    return p;
}

nlohmann::ordered_json DovuAIModelPricing::toJSON() const {
    nlohmann::ordered_json json = {{"currency", currency}};
    putOptional(json, "inputPer1M", inputPer1M);
    putOptional(json, "outputPer1M", outputPer1M);
    putOptional(json, "cachedInputPer1M", cachedInputPer1M);
    putOptional(json, "cacheWritePer1M", cacheWritePer1M);
    putOptional(json, "batchInputPer1M", batchInputPer1M);
    putOptional(json, "batchOutputPer1M", batchOutputPer1M);
    json["freeTierAvailable"] = freeTierAvailable;
    return json;
}

DovuAIModelPerformance DovuAIModelPerformance::fromJSON(const DovuJsonCursor& json) {
    DovuAIModelPerformance p;
    p.speedTier = json.string("speedTier");
    p.tokensPerSecEstimate = json.optionalInteger("tokensPerSecEstimate");
    p.ttftMsEstimate = json.optionalInteger("ttftMsEstimate");
    p.qualityScore = json.optionalInteger("qualityScore");
    p.codingScore = json.optionalInteger("codingScore");
    p.agenticScore = json.optionalInteger("agenticScore");
    p.visionScore = json.optionalInteger("visionScore");
    p.reasoningScore = json.optionalInteger("reasoningScore");
    return p;
}

nlohmann::ordered_json DovuAIModelPerformance::toJSON() const {
    nlohmann::ordered_json json = {{"speedTier", speedTier}};
    putOptional(json, "tokensPerSecEstimate", tokensPerSecEstimate);
    putOptional(json, "ttftMsEstimate", ttftMsEstimate);
    putOptional(json, "qualityScore", qualityScore);
    putOptional(json, "codingScore", codingScore);
    putOptional(json, "agenticScore", agenticScore);
    putOptional(json, "visionScore", visionScore);
    putOptional(json, "reasoningScore", reasoningScore);
    return json;
}

DovuAILocalModelSpecs DovuAILocalModelSpecs::fromJSON(const DovuJsonCursor& json) {
    json.object();
    DovuAILocalModelSpecs s;
    s.parameterSizeB = json.optionalNumber("parameterSizeB");
    s.activeParametersB = json.optionalNumber("activeParametersB");
    s.architecture = json.optionalString("architecture");
    s.quantizationDefault = json.optionalString("quantizationDefault");
    s.quantizations = json.optionalStrings("quantizations");
    s.minRamGb = json.optionalNumber("minRamGb");
    s.recommendedRamGb = json.optionalNumber("recommendedRamGb");
    s.diskSizeGb = json.optionalNumber("diskSizeGb");
    s.kvCacheMbPer4k = json.optionalInteger("kvCacheMbPer4k");
    s.appleSiliconOptimized = json.optionalFlag("appleSiliconOptimized");
    s.ollamaTag = json.optionalString("ollamaTag");
    s.lmStudioId = json.optionalString("lmStudioId");
    s.mlxRepo = json.optionalString("mlxRepo");
    s.huggingFaceRepo = json.optionalString("huggingFaceRepo");
    return s;
}

nlohmann::ordered_json DovuAILocalModelSpecs::toJSON() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    putOptional(json, "parameterSizeB", parameterSizeB);
    putOptional(json, "activeParametersB", activeParametersB);
    putOptional(json, "architecture", architecture);
    putOptional(json, "quantizationDefault", quantizationDefault);
    putOptional(json, "quantizations", quantizations);
    putOptional(json, "minRamGb", minRamGb);
    putOptional(json, "recommendedRamGb", recommendedRamGb);
    putOptional(json, "diskSizeGb", diskSizeGb);
    putOptional(json, "kvCacheMbPer4k", kvCacheMbPer4k);
    putOptional(json, "appleSiliconOptimized", appleSiliconOptimized);
    putOptional(json, "ollamaTag", ollamaTag);
    putOptional(json, "lmStudioId", lmStudioId);
    putOptional(json, "mlxRepo", mlxRepo);
    putOptional(json, "huggingFaceRepo", huggingFaceRepo);
    return json;
}

std::string_view rawValue(DovuAIRamFit fit) {
    switch (fit) {
    case DovuAIRamFit::comfortable:
        return "comfortable";
    case DovuAIRamFit::tight:
        return "tight";
    case DovuAIRamFit::exceeds:
        return "exceeds";
    case DovuAIRamFit::cloud:
        return "cloud";
    }
    return "cloud";
}

std::optional<DovuAIRamFit> ramFitFromRawValue(std::string_view text) {
    for (const auto fit :
         {DovuAIRamFit::comfortable, DovuAIRamFit::tight, DovuAIRamFit::exceeds, DovuAIRamFit::cloud}) {
        if (rawValue(fit) == text) {
            return fit;
        }
    }
    return std::nullopt;
}

bool DovuAIModelSpec::isLocal() const {
    return DovuUnicodeText::lowercased(deployment) == "local";
}

DovuAIRamFit DovuAIModelSpec::ramFit(double hostRamGB) const {
    if (!isLocal() || !localSpecs) {
        return DovuAIRamFit::cloud;
    }
    const double minimum = localSpecs->minRamGb.value_or(8);
    const double recommended = localSpecs->recommendedRamGb.value_or(minimum * 1.5);
    if (hostRamGB >= recommended) {
        return DovuAIRamFit::comfortable;
    }
    return hostRamGB >= minimum ? DovuAIRamFit::tight : DovuAIRamFit::exceeds;
}

DovuAIModelSpec DovuAIModelSpec::fromJSON(const DovuJsonCursor& json) {
    json.object();
    DovuAIModelSpec m;
    m.id = json.string("id");
    m.providerId = json.string("providerId");
    m.apiModelId = json.string("apiModelId");
    m.aliases = json.strings("aliases");
    m.displayName = json.string("displayName");
    m.family = json.string("family");
    m.vendor = json.string("vendor");
    m.tier = json.string("tier");
    m.deployment = json.string("deployment");
    m.status = json.string("status");
    m.releaseDate = json.optionalString("releaseDate");
    m.knowledgeCutoff = json.optionalString("knowledgeCutoff");
    m.license = json.optionalString("license");
    m.contextWindow = json.integer("contextWindow");
    m.maxOutputTokens = json.integer("maxOutputTokens");
    m.defaultMaxOutputTokens = json.integer("defaultMaxOutputTokens");
    m.defaultTemperature = json.number("defaultTemperature");
    m.supportsTemperature = json.flag("supportsTemperature");
    m.usesMaxCompletionTokens = json.flag("usesMaxCompletionTokens");
    m.modalities = DovuAIModelModalities::fromJSON(json.child("modalities"));
    m.capabilities = DovuAIModelCapabilities::fromJSON(json.child("capabilities"));
    m.reasoningEffortLevels = json.strings("reasoningEffortLevels");
    if (auto pricing = json.optionalChild("pricing")) {
        m.pricing = DovuAIModelPricing::fromJSON(*pricing);
    }
    if (auto performance = json.optionalChild("performance")) {
        m.performance = DovuAIModelPerformance::fromJSON(*performance);
    }
    if (auto local = json.optionalChild("localSpecs")) {
        m.localSpecs = DovuAILocalModelSpecs::fromJSON(*local);
    }
    m.recommendedFor = json.strings("recommendedFor");
    m.tags = json.strings("tags");
    m.sortOrder = json.integer("sortOrder");
    m.summary = DovuAILocalizedText::fromJSON(json.child("summary"));
    m.strengths = DovuAILocalizedList::fromJSON(json.child("strengths"));
    m.limitations = DovuAILocalizedList::fromJSON(json.child("limitations"));
    return m;
}

nlohmann::ordered_json DovuAIModelSpec::toJSON() const {
    nlohmann::ordered_json json = {{"id", id},
                                   {"providerId", providerId},
                                   {"apiModelId", apiModelId},
                                   {"aliases", aliases},
                                   {"displayName", displayName},
                                   {"family", family},
                                   {"vendor", vendor},
                                   {"tier", tier},
                                   {"deployment", deployment},
                                   {"status", status}};
    putOptional(json, "releaseDate", releaseDate);
    putOptional(json, "knowledgeCutoff", knowledgeCutoff);
    putOptional(json, "license", license);
    json["contextWindow"] = contextWindow;
    json["maxOutputTokens"] = maxOutputTokens;
    json["defaultMaxOutputTokens"] = defaultMaxOutputTokens;
    json["defaultTemperature"] = defaultTemperature;
    json["supportsTemperature"] = supportsTemperature;
    json["usesMaxCompletionTokens"] = usesMaxCompletionTokens;
    json["modalities"] = modalities.toJSON();
    json["capabilities"] = capabilities.toJSON();
    json["reasoningEffortLevels"] = reasoningEffortLevels;
    putOptionalRecord(json, "pricing", pricing);
    putOptionalRecord(json, "performance", performance);
    putOptionalRecord(json, "localSpecs", localSpecs);
    json["recommendedFor"] = recommendedFor;
    json["tags"] = tags;
    json["sortOrder"] = sortOrder;
    json["summary"] = summary.toJSON();
    json["strengths"] = strengths.toJSON();
    json["limitations"] = limitations.toJSON();
    return json;
}

} // namespace dovu
