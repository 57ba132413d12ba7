#include "ViruVor/Cloud/Catalog/DovuAIModelCatalogDocument.hpp"
#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace dovu;
using nlohmann::json;

namespace {

json fixture() {
    return json::parse(
        platform::AtomicFile::read(std::string(DOVU_TEST_FIXTURES) + "/catalog/two-models.json").value());
}

std::string faultOf(const json& document) {
    try {
        DovuAIModelCatalogDocument::fromJSON(document);
    } catch (const DovuJsonDecodingError& error) {
        return error.what();
    }
    return "decoded";
}

} // namespace

TEST(DovuAIModelCatalog, readsTheDocumentAndIgnoresUnknownKeys) {
    const auto document = DovuAIModelCatalogDocument::fromJSON(fixture());
    ASSERT_EQ(document.models.size(), 2u);
    const auto& llama = document.models[0];
    EXPECT_FALSE(llama.pricing);
    ASSERT_TRUE(llama.localSpecs);
    EXPECT_EQ(llama.localSpecs->minRamGb, 16);
    EXPECT_FALSE(document.models[1].performance->tokensPerSecEstimate);
    // Writing keeps every field, drops the unknown ones and writes no null.
    const auto written = document.toJSON();
    EXPECT_FALSE(written.contains("extraTopLevel"));
    EXPECT_FALSE(written["models"][0].contains("unknownKey"));
    EXPECT_FALSE(written["models"][0].contains("pricing"));
    EXPECT_EQ(written.dump().find("null"), std::string::npos);
    EXPECT_EQ(DovuAIModelCatalogDocument::fromJSON(json::parse(written.dump())), document);
}

TEST(DovuAIModelCatalog, oneFaultAnywhereFailsTheWholeDocumentWithItsPath) {
    struct Case {
        const char* name;
        std::function<void(json&)> damage;
        const char* fault;
    };
    const Case cases[] = {
        {"missingTtl", [](json& d) { d.erase("ttlSeconds"); }, "ttlSeconds: missing"},
        {"providerDescriptionWithoutEn", [](json& d) { d["providers"][0]["description"].erase("en"); },
         "providers[0].description.en: missing"},
        {"flagAsString", [](json& d) { d["providers"][0]["requiresApiKey"] = "false"; },
         "providers[0].requiresApiKey: not a Boolean"},
        {"fractionalSortOrder", [](json& d) { d["providers"][0]["sortOrder"] = 1.5; },
         "providers[0].sortOrder: not an integer"},
        {"capabilityMissing", [](json& d) { d["models"][1]["capabilities"].erase("vision"); },
         "models[1].capabilities.vision: missing"},
        {"capabilityAsNumber", [](json& d) { d["models"][0]["capabilities"]["audioOutput"] = 0; },
         "models[0].capabilities.audioOutput: not a Boolean"},
        {"emptyPricing", [](json& d) { d["models"][0]["pricing"] = json::object(); },
         "models[0].pricing.currency: missing"},
        {"keyInOtherCase",
         [](json& d) {
             d["models"][0]["ContextWindow"] = d["models"][0]["contextWindow"];
             d["models"][0].erase("contextWindow");
         },
         "models[0].contextWindow: missing"},
        {"nullRequired", [](json& d) { d["models"][0]["displayName"] = nullptr; }, "models[0].displayName: null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = fixture();
        c.damage(document);
        EXPECT_EQ(faultOf(document), c.fault);
    }
    EXPECT_THROW(DovuAIModelCatalogDocument::parse("{not json"), DovuJsonDecodingError);
    auto empty = fixture();
    empty["providers"] = json::array();
    empty["models"] = json::array();
    EXPECT_EQ(faultOf(empty), "decoded");
}

TEST(DovuAIModelCatalog, ramFitAndPrices) {
    auto model = DovuAIModelCatalogDocument::fromJSON(fixture()).models[0];
    struct Case {
        double host;
        DovuAIRamFit fit;
    };
    for (const auto& c : {Case{32, DovuAIRamFit::comfortable}, Case{24, DovuAIRamFit::comfortable},
                          Case{23.9, DovuAIRamFit::tight}, Case{16, DovuAIRamFit::tight},
                          Case{15.9, DovuAIRamFit::exceeds}, Case{std::nan(""), DovuAIRamFit::exceeds}}) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(model.ramFit(c.host), c.fit);
    }
    model.localSpecs = DovuAILocalModelSpecs{};
    EXPECT_EQ(model.ramFit(12), DovuAIRamFit::comfortable);
    EXPECT_EQ(model.ramFit(8), DovuAIRamFit::tight);
    model.localSpecs->minRamGb = 10;
    EXPECT_EQ(model.ramFit(15), DovuAIRamFit::comfortable);
    EXPECT_EQ(model.ramFit(14), DovuAIRamFit::tight);
    model.localSpecs->recommendedRamGb = 4;
    model.localSpecs->minRamGb = 8;
    EXPECT_EQ(model.ramFit(6), DovuAIRamFit::comfortable);
    model.deployment = " local";
    EXPECT_EQ(model.ramFit(64), DovuAIRamFit::cloud);
    model.deployment = "local";
    model.localSpecs.reset();
    EXPECT_EQ(model.ramFit(64), DovuAIRamFit::cloud);
    EXPECT_EQ(ramFitFromRawValue("comfortable"), DovuAIRamFit::comfortable);
    EXPECT_FALSE(ramFitFromRawValue("Comfortable"));

    DovuAIModelPricing pricing;
    EXPECT_TRUE(pricing.isFree());
    pricing.inputPer1M = -0.0;
    EXPECT_TRUE(pricing.isFree());
    pricing.outputPer1M = 0.01;
    EXPECT_FALSE(pricing.isFree());
    pricing = {};
    pricing.inputPer1M = 0.5;
    pricing.freeTierAvailable = true;
    EXPECT_FALSE(pricing.isFree());
}

TEST(DovuAIModelCatalog, lookupsAndFilter) {
    const auto document = DovuAIModelCatalogDocument::fromJSON(fixture());
    EXPECT_TRUE(document.provider("OLLAMA"));
    EXPECT_FALSE(document.provider(" ollama"));
    EXPECT_TRUE(document.providers[0].isLocal());

    // The earlier model's alias wins over the later model's id-like alias.
    EXPECT_EQ(document.model("  LLAMA-SMALL\n")->id, "ollama/llama3.2");
    EXPECT_EQ(document.model("GPT-4O-MINI")->id, "gpt-small");
    EXPECT_FALSE(document.model(" \n "));
    EXPECT_FALSE(document.model("unknown"));

    EXPECT_EQ(document.filteredModels().size(), 2u);
    EXPECT_EQ(document.filteredModels("", std::nullopt).size(), 2u);
    EXPECT_EQ(document.filteredModels("OpenAI").size(), 1u);
    EXPECT_EQ(document.filteredModels(std::nullopt, "LOCAL").size(), 1u);
    EXPECT_TRUE(document.filteredModels(std::nullopt, std::nullopt, "chat").size() == 1u);
    EXPECT_EQ(document.filteredModels(std::nullopt, std::nullopt, std::nullopt, false, true).size(), 1u);

    const DovuAILocalizedText text{"", "English"};
    EXPECT_EQ(text.resolved(DovuLanguage::tr), "English");
    EXPECT_EQ((DovuAILocalizedText{"Türkçe", ""}).resolved(DovuLanguage::de), "Türkçe");
    EXPECT_EQ((DovuAILocalizedText{"x", " "}).resolved(DovuLanguage::en), " ");
    EXPECT_EQ(document.models[0].limitations.resolved(DovuLanguage::en), std::vector<std::string>{"küçük"});
}
