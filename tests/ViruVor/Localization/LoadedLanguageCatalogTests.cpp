#include "ViruVor/Localization/LoadedLanguageCatalog.hpp"

#include <gtest/gtest.h>

using dovu::LoadedLanguageCatalog;

TEST(LoadedLanguageCatalog, lookupOrder) {
    const LoadedLanguageCatalog catalog(
        {{"shelf.title", "Ablage"}, {"Shelf", "Regal"}, {"empty.key", ""}, {"Open", ""}}, {{"Open {0}", "{0} öffnen"}});
    EXPECT_EQ(catalog.lookup("shelf.title", "Shelf"), "Ablage") << "key first";
    EXPECT_EQ(catalog.lookup("missing.key", "Shelf"), "Regal") << "then the English text";
    EXPECT_EQ(catalog.lookup("empty.key", "Shelf"), "Regal") << "an empty value is absent";
    EXPECT_EQ(catalog.lookup(std::nullopt, "Open Finder"), "Finder öffnen") << "then templates";
    EXPECT_EQ(catalog.lookup(std::nullopt, "Open"), std::nullopt) << "empty entry, no template fits";
    EXPECT_EQ(catalog.lookup(std::nullopt, "Nothing"), std::nullopt);
}

TEST(LoadedLanguageCatalog, templatesAreFiledByTheirEnds) {
    const LoadedLanguageCatalog catalog({}, {
                                                {"Open {0}", "{0} öffnen"},
                                                {"Op{0}", "kurz {0}"},
                                                {"{0} files", "{0} Dateien"},
                                                {"a{0}bc{1}d", "never found"},
                                                {"{0} copied", ""},
                                            });
    EXPECT_EQ(catalog.byPrefix().count("Ope"), 1u);
    EXPECT_EQ(catalog.byPrefix().count("Op"), 1u);
    EXPECT_EQ(catalog.bySuffix().count("les"), 1u);
    EXPECT_EQ(catalog.bySuffix().count("ied"), 0u) << "empty target skipped";
    std::size_t filed = 0;
    for (const auto* index : {&catalog.byPrefix(), &catalog.bySuffix()}) {
        for (const auto& [key, list] : *index) {
            filed += list.size();
        }
    }
    EXPECT_EQ(filed, 3u) << "a template with no two-character end is dropped";

    EXPECT_EQ(catalog.lookup(std::nullopt, "Open Finder"), "Finder öffnen");
    EXPECT_EQ(catalog.lookup(std::nullopt, "Opus"), "kurz us") << "the two-character prefix is tried too";
    EXPECT_EQ(catalog.lookup(std::nullopt, "12 files"), "12 Dateien");
    EXPECT_EQ(catalog.lookup(std::nullopt, "Op"), std::nullopt) << "two characters never match a template";
}

TEST(LoadedLanguageCatalog, heaviestTemplateWinsUnderOneKey) {
    const LoadedLanguageCatalog catalog({}, {{"Del{0}", "light {0}"}, {"Delete {0} now", "heavy {0}"}});
    EXPECT_EQ(catalog.lookup(std::nullopt, "Delete shelf now"), "heavy shelf");
    EXPECT_EQ(catalog.lookup(std::nullopt, "Delta"), "light ta");
}

TEST(LoadedLanguageCatalog, prefixesCountCharactersNotBytes) {
    const LoadedLanguageCatalog catalog({}, {{"Çöş {0}", "tr {0}"}, {"{0} 简体中", "zh {0}"}});
    EXPECT_EQ(catalog.byPrefix().count("Çöş"), 1u);
    EXPECT_EQ(catalog.bySuffix().count("简体中"), 1u);
    EXPECT_EQ(catalog.lookup(std::nullopt, "Çöş dosya"), "tr dosya");
    EXPECT_EQ(catalog.lookup(std::nullopt, "abc 简体中"), "zh abc");
}
