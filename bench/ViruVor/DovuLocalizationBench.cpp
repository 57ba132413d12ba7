#include "Platform/Core/Files/AtomicFile.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "ViruVor/Localization/DovuLocalizationStore.hpp"
#include "ViruVor/Localization/DovuText.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <nlohmann/json.hpp>

using dovu::DovuLanguage;
using dovu::DovuLocalizationStore;

namespace {

// A German catalog of 2,000 plain entries and 500 templates in a temporary folder.
class GermanCatalog {
public:
    GermanCatalog() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dovu-bench-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        nlohmann::json strings = nlohmann::json::object();
        nlohmann::json templates = nlohmann::json::object();
        for (int index = 0; index < 2000; ++index) {
            strings["Text number " + std::to_string(index)] = "Text Nummer " + std::to_string(index);
        }
        for (int index = 0; index < 500; ++index) {
            templates["Item " + std::to_string(index) + " holds {0} of {1}"] =
                "Eintrag " + std::to_string(index) + ": {0} von {1}";
        }
        (void)platform::AtomicFile::write(m_folder / "de.json",
                                          nlohmann::json{{"strings", strings}, {"templates", templates}}.dump());
        m_store = std::make_unique<DovuLocalizationStore>(
            std::vector<std::filesystem::path>{},
            dovu::DovuLocalizationDirectories{m_folder / "none", std::nullopt, m_folder / "none"});
        m_store->registerSearchDirectory(m_folder);
        m_store->preloadIfNeeded(DovuLanguage::de);
    }
    ~GermanCatalog() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    DovuLocalizationStore& store() { return *m_store; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<DovuLocalizationStore> m_store;
};

GermanCatalog& catalog() {
    static GermanCatalog instance;
    return instance;
}

void plainLookup(benchmark::State& state) {
    auto& store = catalog().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.resolve(std::nullopt, "Text number 1234", "", DovuLanguage::de));
    }
}
BENCHMARK(plainLookup);

void templateLookup(benchmark::State& state) {
    auto& store = catalog().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.resolve(std::nullopt, "Item 321 holds 12 of 40", "", DovuLanguage::de));
    }
}
BENCHMARK(templateLookup);

void missFallsBackToEnglish(benchmark::State& state) {
    auto& store = catalog().store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.resolve(std::nullopt, "Not in any pack at all", "", DovuLanguage::de));
    }
}
BENCHMARK(missFallsBackToEnglish);

// What nearly every view pays: reading the current language (stored preference, then the
// system's languages) and resolving English, with no pack involved.
void dovuTextInTheCurrentLanguage(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "dovu-bench-prefs.json";
    auto previous = platform::UserDefaults::replaceStandard(std::make_shared<platform::UserDefaults>(file));
    ::setenv("LANGUAGE", "fil:en_GB", 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovu::dovuText("Drop onto DovuShelf", "DovuShelf'e Bırakın"));
    }
    platform::UserDefaults::replaceStandard(previous);
}
BENCHMARK(dovuTextInTheCurrentLanguage);

} // namespace
