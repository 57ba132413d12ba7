#include "Platform/Core/Notifications/LocalNotificationCenter.hpp"
#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "ViruVor/Localization/DovuLanguage.hpp"
#include "ViruVor/Localization/DovuLanguagePersistenceGuard.hpp"
#include "ViruVor/Localization/DovuLanguageSelection.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <thread>

using dovu::DovuLanguage;
using dovu::DovuLanguageSelection;
using testing_support::ScopedEnvironment;
using testing_support::TemporaryDirectory;

namespace {

struct MatchCase {
    const char* tag;
    std::optional<DovuLanguage> expected;
};

std::string describe(std::optional<DovuLanguage> language) {
    return language ? std::string(language->rawValue()) : std::string("none");
}

// The app's preferences on a temporary file, the system's languages from a controlled
// environment, and the suite folders in a temporary folder.
class LanguagePreference : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous =
            platform::UserDefaults::replaceStandard(std::make_shared<platform::UserDefaults>(m_folder / "prefs.json"));
        m_environment.set("XDG_DATA_HOME", (m_folder / "data").string())
            .set("LANGUAGE", std::nullopt)
            .set("LC_ALL", std::nullopt)
            .set("LC_MESSAGES", std::nullopt)
            .set("LANG", std::nullopt);
    }
    void TearDown() override { platform::UserDefaults::replaceStandard(m_previous); }

    void systemLanguages(const std::string& list) { m_environment.set("LANGUAGE", list); }
    void store(const std::string& code) {
        ASSERT_TRUE(platform::UserDefaults::standard()->set(std::string(DovuLanguage::defaultsKey), code));
    }
    std::optional<std::string> stored() const {
        return platform::UserDefaults::standard()->string(std::string(DovuLanguage::defaultsKey));
    }

    TemporaryDirectory m_folder;
    ScopedEnvironment m_environment;
    std::shared_ptr<platform::UserDefaults> m_previous;
};

} // namespace

TEST(DovuLanguage, tableFacts) {
    EXPECT_EQ(DovuLanguage::allCases().size(), 37u);
    EXPECT_EQ(DovuLanguage(DovuLanguage::en).displayName(), "English");
    EXPECT_EQ(DovuLanguage(DovuLanguage::de).displayName(), "Deutsch (German)");
    EXPECT_EQ(DovuLanguage(DovuLanguage::zhHant).shortCode(), "ZH-TW");
    EXPECT_EQ(DovuLanguage(DovuLanguage::ptBR).localeIdentifier(), "pt_BR");
    EXPECT_EQ(DovuLanguage(DovuLanguage::ptPT).fallbackParent(), DovuLanguage::ptBR);
    EXPECT_EQ(DovuLanguage(DovuLanguage::zhHant).fallbackParent(), DovuLanguage::zhHans);
    EXPECT_FALSE(DovuLanguage(DovuLanguage::ptBR).fallbackParent()) << "one level only";
    EXPECT_FALSE(DovuLanguage::fromRawValue("PT-BR")) << "raw values are case-sensitive";
    for (const auto language : DovuLanguage::allCases()) {
        EXPECT_EQ(language.isRTL(),
                  language == DovuLanguage::ar || language == DovuLanguage::fa || language == DovuLanguage::he);
    }
}

TEST(DovuLanguage, matchTable) {
    const std::vector<MatchCase> cases{
        {"PT-br", DovuLanguage::ptBR},
        {"zh-hant", DovuLanguage::zhHant},
        {"EN", DovuLanguage::en},
        {"zh-Hant-TW", DovuLanguage::zhHant},
        {"zh-HK", DovuLanguage::zhHant},
        {"zh-MO", DovuLanguage::zhHant},
        {"zh_TW", DovuLanguage::zhHant},
        {"zh-CN", DovuLanguage::zhHans},
        {"zh", DovuLanguage::zhHans},
        {"pt", DovuLanguage::ptBR},
        {"pt-AO", DovuLanguage::ptBR},
        {"pt-PT", DovuLanguage::ptPT},
        {"pt_PT", DovuLanguage::ptPT},
        {"nn-NO", DovuLanguage::nb},
        {"no", DovuLanguage::nb},
        {"nb_NO", DovuLanguage::nb},
        {"iw-IL", DovuLanguage::he},
        {"in", DovuLanguage::id},
        {"en-GB", DovuLanguage::en},
        {"de_AT", DovuLanguage::de},
        {" de \n", DovuLanguage::de},
        {"-en", DovuLanguage::en},
        {"fil", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"xx", std::nullopt},
        {"zhx", std::nullopt},
        {"ptx-BR", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string("tag \"") + row.tag + "\"");
        EXPECT_EQ(describe(DovuLanguage::match(row.tag)), describe(row.expected));
    }
}

TEST(DovuLanguage, resolveTakesTheFirstMatchingTagElseEnglish) {
    EXPECT_EQ(DovuLanguage::resolve({"fil", "xx", "de-CH", "fr"}), DovuLanguage::de);
    EXPECT_EQ(DovuLanguage::resolve({"fil", "xx"}), DovuLanguage::en);
    EXPECT_EQ(DovuLanguage::resolve({}), DovuLanguage::en);
}

TEST(DovuLanguage, sortedCasesFollowEnglishNames) {
    const auto sorted = DovuLanguage::sortedCases();
    ASSERT_EQ(sorted.size(), 37u);
    const std::vector<std::string_view> firstEight{
        "Arabic",   "Azerbaijani", "Bulgarian", "Catalan", "Chinese (Simplified)", "Chinese (Traditional)",
        "Croatian", "Czech"};
    for (std::size_t index = 0; index < firstEight.size(); ++index) {
        EXPECT_EQ(sorted[index].englishName(), firstEight[index]);
    }
    EXPECT_EQ(sorted.back().englishName(), "Vietnamese");
}

TEST_F(LanguagePreference, systemLanguageComesFromTheLocaleEnvironment) {
    EXPECT_EQ(DovuLanguage::systemResolved(), DovuLanguage::en) << "nothing set";
    m_environment.set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(DovuLanguage::systemResolved(), DovuLanguage::fr);
    m_environment.set("LC_MESSAGES", "C");
    EXPECT_EQ(DovuLanguage::systemResolved(), DovuLanguage::fr) << "C is skipped";
    m_environment.set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(DovuLanguage::systemResolved(), DovuLanguage::ja);
    systemLanguages("fil:pt_PT:de");
    EXPECT_EQ(DovuLanguage::systemResolved(), DovuLanguage::ptPT);
}

TEST_F(LanguagePreference, storedPreferenceTable) {
    systemLanguages("ja");
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        DovuLanguage current;
        bool followsSystem;
    };
    const std::vector<Case> cases{
        {"nothingStored", std::nullopt, DovuLanguage::ja, true}, {"paddedCode", " de\n", DovuLanguage::de, false},
        {"systemInCapitals", "SYSTEM", DovuLanguage::ja, true},  {"emptyString", "", DovuLanguage::ja, true},
        {"regionalTag", "de_AT", DovuLanguage::de, false},       {"unknownCode", "xx", DovuLanguage::ja, false},
        {"plainPortuguese", "pt", DovuLanguage::ptBR, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.stored) {
            store(*row.stored);
        } else {
            ASSERT_TRUE(platform::UserDefaults::standard()->remove(std::string(DovuLanguage::defaultsKey)));
        }
        EXPECT_EQ(DovuLanguage::current(), row.current);
        EXPECT_EQ(DovuLanguage::isFollowingSystem(), row.followsSystem);
    }
}

TEST_F(LanguagePreference, selectionOfAnUnknownStoredCodeIsExplicitSystemLanguage) {
    systemLanguages("ko");
    store("xx");
    EXPECT_EQ(DovuLanguageSelection::current(), DovuLanguageSelection::explicitLanguage(DovuLanguage::ko));
    store("System");
    EXPECT_TRUE(DovuLanguageSelection::current().isSystem());
    EXPECT_EQ(DovuLanguageSelection::current().resolvedLanguage(), DovuLanguage::ko);
    EXPECT_NE(std::hash<DovuLanguageSelection>{}(DovuLanguageSelection::system()),
              std::hash<DovuLanguageSelection>{}(DovuLanguageSelection::explicitLanguage(DovuLanguage::ar)));
}

TEST_F(LanguagePreference, setCurrentStoresAndAnnounces) {
    std::vector<std::string> announced;
    auto subscription = platform::LocalNotificationCenter::defaultCenter().observe(
        std::string(dovu::dovuLanguageDidChange), [&](const platform::LocalNotification& notification) {
            announced.emplace_back(std::any_cast<DovuLanguage>(notification.object).rawValue());
        });
    systemLanguages("it");
    DovuLanguage::setCurrent(DovuLanguage::de);
    EXPECT_EQ(stored(), "de");
    EXPECT_EQ(DovuLanguage::current(), DovuLanguage::de);
    DovuLanguage::setFollowSystem();
    EXPECT_EQ(stored(), "system");
    EXPECT_EQ(announced, (std::vector<std::string>{"de", "it"}));
}

TEST_F(LanguagePreference, setCurrentInsideApplyFollowSystemKeepsSystemStored) {
    std::vector<std::string> announced;
    auto subscription = platform::LocalNotificationCenter::defaultCenter().observe(
        std::string(dovu::dovuLanguageDidChange), [&](const platform::LocalNotification& notification) {
            announced.emplace_back(std::any_cast<DovuLanguage>(notification.object).rawValue());
        });
    systemLanguages("sv");
    store("de");
    DovuLanguage::applyFollowSystem([] { DovuLanguage::setCurrent(DovuLanguage::sv); });
    EXPECT_EQ(stored(), "system");
    EXPECT_EQ(announced, (std::vector<std::string>{"sv", "sv"}));
    EXPECT_FALSE(dovu::DovuLanguagePersistenceGuard::shared().isSuppressing());
    DovuLanguage::setCurrent(DovuLanguage::fi);
    EXPECT_EQ(stored(), "fi") << "the guard is lowered again";
}

TEST_F(LanguagePreference, guardCountsRaisesFromSeveralThreads) {
    auto& guard = dovu::DovuLanguagePersistenceGuard::shared();
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&guard] {
            for (int round = 0; round < 1000; ++round) {
                guard.raise();
                guard.lower();
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(guard.suppressDepth(), 0);
    guard.lower();
    EXPECT_EQ(guard.suppressDepth(), 0) << "never below zero";
}

TEST_F(LanguagePreference, jsonCoding) {
    systemLanguages("hu");
    EXPECT_EQ(nlohmann::json(DovuLanguage(DovuLanguage::zhHans)), nlohmann::json("zh-Hans"));
    struct Case {
        const char* name;
        nlohmann::json json;
        DovuLanguage expected;
    };
    const std::vector<Case> cases{
        {"code", "pt-BR", DovuLanguage::ptBR},    {"underscoreTag", "pt_BR", DovuLanguage::ptBR},
        {"paddedCode", " tr ", DovuLanguage::tr}, {"emptyString", "", DovuLanguage::hu},
        {"system", "System", DovuLanguage::hu},   {"number", 42, DovuLanguage::hu},
        {"unknownCode", "xx", DovuLanguage::hu},  {"null", nullptr, DovuLanguage::hu},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.json.get<DovuLanguage>(), row.expected);
    }
}
