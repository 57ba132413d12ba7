#include "LocalizationTestFolders.hpp"
#include "ViruVor/Localization/DovuLocalizationPack.hpp"

using dovu::DovuLanguage;
using dovu::DovuLocalizationStore;
using localization_test::PackFolders;
using localization_test::storedLzfse;

namespace {

class LanguagePacks : public ::testing::Test {
protected:
    std::string lookup(std::string_view en, DovuLanguage language = DovuLanguage::ptBR) {
        return m_store.resolve(std::nullopt, en, "", language);
    }

    PackFolders m_folders;
    DovuLocalizationStore m_store{{}, m_folders.directories()};
};

} // namespace

TEST_F(LanguagePacks, compressedPackIsPreferredAndACorruptOneFallsBackToPlain) {
    const auto plain = nlohmann::json{{"Shelf", "plain"}}.dump();
    const auto packed = nlohmann::json{{"strings", {{"Shelf", "compressed"}}}}.dump();
    PackFolders::write(m_folders.shared() / "pt-BR.json", plain);
    PackFolders::write(m_folders.shared() / "pt-BR.json.lzfse", storedLzfse(packed));
    EXPECT_EQ(lookup("Shelf"), "compressed");

    struct Case {
        const char* name;
        std::string compressed;
    };
    const std::vector<Case> corrupt{
        {"truncatedStream", storedLzfse(packed).substr(0, 20)},
        {"notLzfse", packed},
        {"notJsonInside", storedLzfse("{\"Shelf\": ")},
        {"emptyPackInside", storedLzfse(R"({"code": "pt-BR", "strings": {}, "templates": {}})")},
    };
    for (const auto& row : corrupt) {
        SCOPED_TRACE(row.name);
        PackFolders::write(m_folders.shared() / "pt-BR.json.lzfse", row.compressed);
        m_store.reloadCatalogs();
        EXPECT_EQ(lookup("Shelf"), "plain");
    }
}

TEST_F(LanguagePacks, aBadPackRemovesOnlyItself) {
    PackFolders::writeJson(m_folders.shared() / "pt-BR.json", {{"Shelf", "shared"}, {"Open", "Abrir"}});
    PackFolders::write(m_folders.custom() / "pt-BR.json", "{\"Shelf\": \"custom\"");
    PackFolders::write(m_folders.bundle() / "pt-BR.json.lzfse", "bvx2 definitely not a stream");
    EXPECT_EQ(lookup("Shelf"), "shared");
    EXPECT_EQ(lookup("Open"), "Abrir");
    EXPECT_EQ(lookup("Shelf", DovuLanguage::de), "Shelf");
}

TEST_F(LanguagePacks, higherFoldersOverrideEntryByEntry) {
    PackFolders::writeJson(m_folders.shared() / "pt-BR.json",
                           {{"strings", {{"Shelf", "shared"}, {"Open", "shared open"}, {"Close", "Fechar"}}},
                            {"templates", {{"{0} files", "{0} arquivos"}}}});
    PackFolders::writeJson(m_folders.bundle() / "pt-BR.json", {{"Open", "bundle open"}, {"Close", ""}});
    PackFolders::writeJson(m_folders.custom() / "pt-BR.json", {{"strings", {{"Shelf", "custom"}}}});
    EXPECT_EQ(lookup("Shelf"), "custom");
    EXPECT_EQ(lookup("Open"), "bundle open");
    EXPECT_EQ(lookup("Close"), "Fechar") << "an empty value never overwrites a lower folder";
    EXPECT_EQ(lookup("4 files"), "4 arquivos");
}

TEST_F(LanguagePacks, documentShapes) {
    struct Case {
        const char* name;
        std::string document;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"packObject", R"({"code": "pt-BR", "isRTL": false, "strings": {"Shelf": "obj"}})", "obj"},
        {"flatMap", R"({"Shelf": "flat"})", "flat"},
        {"flatMapWithAStringsKey", R"({"strings": "not an object", "Shelf": "flat"})", "flat"},
        {"wrongTypeInFlatMap", R"({"Shelf": 3})", "Shelf"},
        {"packWithWrongIsRTL", R"({"isRTL": "no", "strings": {"Shelf": "obj"}})", "Shelf"},
        {"notAnObject", R"(["Shelf", "array"])", "Shelf"},
        {"packWithOnlyNames", R"({"code": "pt-BR", "nativeName": "Português"})", "Shelf"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        PackFolders::write(m_folders.shared() / "pt-BR.json", row.document);
        m_store.reloadCatalogs();
        EXPECT_EQ(lookup("Shelf"), row.expected);
    }
}

TEST_F(LanguagePacks, candidateDirectoriesAndTheirDefaults) {
    EXPECT_EQ(m_store.candidateDirectories(),
              (std::vector<std::filesystem::path>{m_folders.custom(), m_folders.bundle(), m_folders.shared()}));
    DovuLocalizationStore noBundle({}, {m_folders.custom(), std::nullopt, m_folders.shared()});
    EXPECT_EQ(noBundle.candidateDirectories().size(), 2u);
    EXPECT_EQ(DovuLocalizationStore::customLanguagePacksDirectory(),
              DovuLocalizationStore::sharedSuiteLocalizationsDirectory() / "Custom");
}

TEST_F(LanguagePacks, customPackLoading) {
    PackFolders::writeJson(m_folders.root / "flat.json", {{"Shelf", "flat"}});
    PackFolders::writeJson(m_folders.root / "pack.json",
                           {{"strings", {{"Shelf", "pack"}}}, {"templates", {{"{0} files", "{0} ignored"}}}});
    PackFolders::write(m_folders.root / "pack.JSON.LZFSE", storedLzfse(R"({"Shelf": "compressed"})"));
    PackFolders::write(m_folders.root / "broken.json", "{");
    PackFolders::write(m_folders.root / "broken.json.lzfse", "bvx-");
    PackFolders::writeJson(m_folders.root / "numbers.json", {{"strings", 3}});

    ASSERT_TRUE(m_store.loadJSONPack(m_folders.root / "flat.json"));
    EXPECT_EQ(lookup("Shelf"), "flat");
    ASSERT_TRUE(m_store.loadJSONPack(m_folders.root / "pack.json"));
    EXPECT_EQ(lookup("Shelf"), "pack");
    EXPECT_EQ(lookup("2 files"), "2 files") << "a custom pack's templates are ignored";
    ASSERT_TRUE(m_store.loadJSONPack(m_folders.root / "pack.JSON.LZFSE"));
    EXPECT_EQ(lookup("Shelf"), "compressed");

    struct Failure {
        const char* file;
        const char* code;
    };
    for (const auto& failure :
         {Failure{"missing.json", "notFound"}, Failure{"broken.json", "invalidPack"},
          Failure{"broken.json.lzfse", "corruptStream"}, Failure{"numbers.json", "invalidPack"}}) {
        SCOPED_TRACE(failure.file);
        const auto loaded = m_store.loadJSONPack(m_folders.root / failure.file);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().code, failure.code);
        EXPECT_EQ(lookup("Shelf"), "compressed") << "a failed load changes nothing";
    }
}

TEST(DovuLocalizationPack, encodesAllSixKeysAndDecodesStrictly) {
    const dovu::DovuLocalizationPack pack{"de", "Deutsch", "German", false, {{"Shelf", "Ablage"}}, {}};
    const auto encoded = pack.encode();
    EXPECT_EQ(encoded.size(), 6u);
    EXPECT_EQ(dovu::DovuLocalizationPack::decode(encoded).value(), pack);
    EXPECT_EQ(dovu::DovuLocalizationPack::decode(nlohmann::json::object()).value(), dovu::DovuLocalizationPack{});
    EXPECT_FALSE(dovu::DovuLocalizationPack::decode({{"templates", {{"a", 1}}}}));
}
