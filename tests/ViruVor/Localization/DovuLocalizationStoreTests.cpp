#include "LocalizationTestFolders.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "ViruVor/Localization/DovuText.hpp"
#include "support/ScopedEnvironment.hpp"

#include <atomic>
#include <thread>

using dovu::DovuLanguage;
using dovu::DovuLocalizationStore;
using localization_test::PackFolders;

namespace {

class LocalizationStore : public ::testing::Test {
protected:
    void SetUp() override {
        PackFolders::writeJson(m_folders.shared() / "pt-BR.json",
                               {{"strings", {{"Shelf", "Prateleira"}, {"shelf.clear", "Limpar"}, {"Open", "Abrir"}}},
                                {"templates", {{"{0} files", "{0} arquivos"}}}});
        PackFolders::writeJson(m_folders.shared() / "pt-PT.json", {{"strings", {{"Shelf", "Estante"}}}});
        PackFolders::writeJson(m_folders.shared() / "de.json", {{"Shelf", "Ablage"}, {"Settings", ""}});
        PackFolders::writeJson(m_folders.shared() / "en.json", {{"Shelf", "never English"}});
        PackFolders::writeJson(m_folders.shared() / "tr.json", {{"Shelf", "never Turkish"}});
    }

    std::string resolve(std::optional<std::string_view> key, std::string_view en, std::string_view tr,
                        DovuLanguage language) {
        return m_store.resolve(key, en, tr, language);
    }

    PackFolders m_folders;
    DovuLocalizationStore m_store{{}, m_folders.directories()};
};

} // namespace

TEST_F(LocalizationStore, lookupOrder) {
    struct Case {
        const char* name;
        std::optional<std::string_view> key;
        const char* en;
        const char* tr;
        DovuLanguage language;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"englishIgnoresPacks", std::nullopt, "Shelf", "Raf", DovuLanguage::en, "Shelf"},
        {"turkishLiteral", std::nullopt, "Shelf", "Raf", DovuLanguage::tr, "Raf"},
        {"emptyTurkishGivesEnglish", std::nullopt, "Shelf", "", DovuLanguage::tr, "Shelf"},
        {"catalogByKey", "shelf.clear", "Clear", "Temizle", DovuLanguage::ptBR, "Limpar"},
        {"missingKeyFallsToEnglishText", "no.such.key", "Shelf", "Raf", DovuLanguage::ptBR, "Prateleira"},
        {"template", std::nullopt, "12 files", "12 dosya", DovuLanguage::ptBR, "12 arquivos"},
        {"ownCatalogBeforeParent", std::nullopt, "Shelf", "Raf", DovuLanguage::ptPT, "Estante"},
        {"parentCatalog", std::nullopt, "Open", "Aç", DovuLanguage::ptPT, "Abrir"},
        {"parentTemplates", std::nullopt, "3 files", "3 dosya", DovuLanguage::ptPT, "3 arquivos"},
        {"noParentForOthers", std::nullopt, "Open", "Aç", DovuLanguage::de, "Open"},
        {"emptyEntryIsAbsent", std::nullopt, "Settings", "Ayarlar", DovuLanguage::de, "Settings"},
        {"languageWithoutPacks", std::nullopt, "Shelf", "Raf", DovuLanguage::ja, "Shelf"},
        {"turkishLiteralNeverForOthers", std::nullopt, "Unknown", "Bilinmeyen", DovuLanguage::az, "Unknown"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(resolve(row.key, row.en, row.tr, row.language), row.expected);
    }
}

TEST_F(LocalizationStore, customOverridesWinEverywhere) {
    PackFolders::writeJson(
        m_folders.root / "custom.json",
        {{"Shelf", "Custom shelf"}, {"shelf.clear", "Custom clear"}, {"Open", ""}, {"empty.key", ""}});
    ASSERT_TRUE(m_store.loadJSONPack(m_folders.root / "custom.json"));
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "Raf", DovuLanguage::en), "Custom shelf");
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "Raf", DovuLanguage::tr), "Custom shelf");
    EXPECT_EQ(resolve("shelf.clear", "Shelf", "Raf", DovuLanguage::de), "Custom clear") << "the key's override first";
    EXPECT_EQ(resolve("empty.key", "Shelf", "Raf", DovuLanguage::de), "Custom shelf");
    EXPECT_EQ(resolve(std::nullopt, "Open", "Aç", DovuLanguage::ptBR), "Abrir") << "an empty override is ignored";
    m_store.clearCustomPack();
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "Raf", DovuLanguage::en), "Shelf");
}

TEST_F(LocalizationStore, catalogsAreCachedUntilReloaded) {
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "", DovuLanguage::de), "Ablage");
    PackFolders::writeJson(m_folders.shared() / "de.json", {{"Shelf", "Regal"}});
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "", DovuLanguage::de), "Ablage") << "files are read once";
    m_store.reloadCatalogs();
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "", DovuLanguage::de), "Regal");

    m_store.preloadIfNeeded(DovuLanguage::fr);
    PackFolders::writeJson(m_folders.shared() / "fr.json", {{"Shelf", "Étagère"}});
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "", DovuLanguage::fr), "Shelf") << "an empty catalog is cached too";
}

TEST_F(LocalizationStore, registeredDirectoriesComeFirstNewestFirst) {
    const auto older = m_folders.root / "older";
    const auto newer = m_folders.root / "newer";
    PackFolders::writeJson(older / "de.json", {{"Shelf", "Älter"}, {"Open", "Öffnen"}});
    PackFolders::writeJson(newer / "de.json", {{"Shelf", "Neuer"}});
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "", DovuLanguage::de), "Ablage");

    m_store.registerSearchDirectory(older);
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "", DovuLanguage::de), "Älter") << "registering empties the cache";
    m_store.registerSearchDirectory(newer);
    m_store.registerSearchDirectory(older / ".");
    const auto directories = m_store.candidateDirectories();
    const std::vector<std::filesystem::path> expected{newer, older, m_folders.custom(), m_folders.bundle(),
                                                      m_folders.shared()};
    EXPECT_EQ(directories, expected) << "a known directory keeps its place";
    EXPECT_EQ(resolve(std::nullopt, "Shelf", "", DovuLanguage::de), "Neuer");
    EXPECT_EQ(resolve(std::nullopt, "Open", "", DovuLanguage::de), "Öffnen") << "merged entry by entry";
}

TEST_F(LocalizationStore, concurrentLookupsOfOneLanguage) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                if (m_store.resolve(std::nullopt, "Shelf", "", DovuLanguage::ptBR) != "Prateleira") {
                    ++wrong;
                }
                if (round % 50 == 0) {
                    m_store.reloadCatalogs();
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(DovuText, usesTheSharedStoreAndTheCurrentLanguage) {
    testing_support::TemporaryDirectory folder;
    testing_support::ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", (folder / "data").string()).set("LANGUAGE", "de");
    PackFolders::writeJson(folder / "data" / "Ruvazevu" / "Localizations" / "de.json", {{"Shelf", "Ablage"}});
    auto previous =
        platform::UserDefaults::replaceStandard(std::make_shared<platform::UserDefaults>(folder / "prefs.json"));
    DovuLocalizationStore::shared().reloadCatalogs();

    EXPECT_EQ(dovu::dovuText("Shelf", "Raf"), "Ablage") << "following the system";
    EXPECT_EQ(dovu::dovuText("Shelf", "Raf", std::nullopt, DovuLanguage::tr), "Raf");
    DovuLanguage::setCurrent(DovuLanguage::en);
    EXPECT_EQ(dovu::dovuText("Shelf", "Raf"), "Shelf");

    DovuLocalizationStore::shared().reloadCatalogs();
    platform::UserDefaults::replaceStandard(previous);
}
