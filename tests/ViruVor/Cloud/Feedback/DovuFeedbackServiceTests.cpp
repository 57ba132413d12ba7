#include "ViruVor/Cloud/Feedback/DovuFeedbackService.hpp"

#include "Platform/Core/Preferences/UserDefaults.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dovu {
namespace {

using testing_support::ScopedEnvironment;
using testing_support::TemporaryDirectory;

class DovuFeedbackServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::UserDefaults::replaceStandard(m_defaults);
        m_environment.set(DovuFeedbackService::baseURLEnvironmentVariable, std::nullopt);
    }
    void TearDown() override { platform::UserDefaults::replaceStandard(m_previous); }

    TemporaryDirectory m_folder;
    std::shared_ptr<platform::UserDefaults> m_defaults =
        std::make_shared<platform::UserDefaults>(m_folder.path() / "prefs.json");
    std::shared_ptr<platform::UserDefaults> m_previous;
    ScopedEnvironment m_environment;
};

TEST_F(DovuFeedbackServiceTest, baseURLTakesTheFirstNonBlankSourceWithoutSurroundingSlashes) {
    EXPECT_EQ(DovuFeedbackService::resolvedBaseURL(), "https://ruvazevu.com");
    ASSERT_TRUE(m_defaults->set(DovuFeedbackService::baseURLDefaultsKey, " https://defaults.example/ "));
    EXPECT_EQ(DovuFeedbackService::resolvedBaseURL(), "https://defaults.example");
    m_environment.set(DovuFeedbackService::baseURLEnvironmentVariable, "https://env.example//");
    EXPECT_EQ(DovuFeedbackService::resolvedBaseURL(), "https://env.example");
    EXPECT_EQ(DovuFeedbackService::resolvedBaseURL("  \n"), "https://env.example");
    EXPECT_EQ(DovuFeedbackService::resolvedBaseURL("  https://override.example/ "), "https://override.example");
    // Only slashes: an empty base, not the next source.
    EXPECT_EQ(DovuFeedbackService::resolvedBaseURL("///"), "");
}

TEST_F(DovuFeedbackServiceTest, webFormURLCarriesItsPathAndQueryInOrder) {
    const std::string os = DovuFeedbackService::currentOSDescription();
    std::string encodedOS;
    for (const char c : os) {
        encodedOS += c == ' ' ? std::string("%20") : c == '(' ? "%28" : c == ')' ? "%29" : std::string(1, c);
    }
    struct Row {
        const char* name;
        std::string appName;
        DovuAppVersion version;
        DovuFeedbackKind kind;
        DovuLanguage language;
        std::optional<std::string> base;
        std::string expected;
    };
    const std::string query = "&source=desktop_app&os=" + encodedOS;
    const Row rows[] = {
        {"english",
         "DovuNotch",
         {"2.1.0", "210"},
         DovuFeedbackKind::bug,
         DovuLanguage::en,
         std::nullopt,
         "https://ruvazevu.com/en/feedback?type=bug" + query + "&app=dovunotch&version=2.1.0"},
        {"turkish",
         "DovuNotch",
         {"2.1.0", "210"},
         DovuFeedbackKind::feature,
         DovuLanguage::tr,
         std::nullopt,
         "https://ruvazevu.com/tr/geri-bildirim?type=feature" + query + "&app=dovunotch&version=2.1.0"},
        {"brazilian",
         "Dovu Notch",
         {"", "1"},
         DovuFeedbackKind::newApp,
         DovuLanguage::ptBR,
         " https://site.example/ ",
         "https://site.example/pt-BR/feedback?type=new_app" + query + "&app=dovunotch"},
        {"punctuationName",
         " -- ",
         {"1.0", "1"},
         DovuFeedbackKind::general,
         DovuLanguage::en,
         std::nullopt,
         "https://ruvazevu.com/en/feedback?type=general" + query + "&version=1.0"},
        {"slashesOnly",
         "DovuNotch",
         {"1.0", "1"},
         DovuFeedbackKind::bug,
         DovuLanguage::en,
         "//",
         "/en/feedback?type=bug" + query + "&app=dovunotch&version=1.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DovuFeedbackService::webFeedbackURL(row.appName, row.version, row.kind, row.language, row.base),
                  row.expected);
    }
    EXPECT_FALSE(DovuFeedbackService::webFeedbackURL("DovuNotch", {"1", "1"}, DovuFeedbackKind::bug, DovuLanguage::en,
                                                     "not a url"));
}

TEST_F(DovuFeedbackServiceTest, onlyWebAddressesReachTheBrowser) {
    std::vector<std::string> opened;
    const auto opener = [&opened](const std::string& url) { opened.push_back(url); };
    const DovuAppVersion version{"1.0", "1"};
    DovuFeedbackService::openInBrowser("DovuNotch", version, DovuFeedbackKind::bug, DovuLanguage::en, std::nullopt,
                                       opener);
    DovuFeedbackService::openInBrowser("DovuNotch", version, DovuFeedbackKind::bug, DovuLanguage::en, "/", opener);
    DovuFeedbackService::openInBrowser("DovuNotch", version, DovuFeedbackKind::bug, DovuLanguage::en,
                                       "file:///etc/passwd#", opener);
    DovuFeedbackService::openInBrowser("DovuNotch", version, DovuFeedbackKind::bug, DovuLanguage::en,
                                       "http://127.0.0.1:8080", opener);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind("https://ruvazevu.com/en/feedback?", 0), 0u);
    EXPECT_EQ(opened[1].rfind("http://127.0.0.1:8080/en/feedback?", 0), 0u);
}

TEST(DovuFeedbackKind, rawValuesAreExactAndTitlesAreBilingual) {
    std::vector<std::string> raws;
    for (const auto kind : allFeedbackKinds) {
        raws.emplace_back(rawValue(kind));
        EXPECT_EQ(feedbackKindFromRawValue(rawValue(kind)), kind);
    }
    EXPECT_EQ(raws, (std::vector<std::string>{"bug", "feature", "new_app", "general"}));
    EXPECT_FALSE(feedbackKindFromRawValue("Bug"));
    EXPECT_EQ(symbolName(DovuFeedbackKind::newApp), "lightbulb.fill");
    EXPECT_EQ(title(DovuFeedbackKind::feature, DovuLanguage::tr), "Özellik & İyileştirme");
    EXPECT_EQ(title(DovuFeedbackKind::general, DovuLanguage::en), "General Feedback");
}

TEST(DovuFeedbackSlug, keepsLettersMarksAndDigitsOfAnyScriptLowerCased) {
    EXPECT_EQ(DovuFeedbackService::normalizedAppSlug("DovuNotch"), "dovunotch");
    EXPECT_EQ(DovuFeedbackService::normalizedAppSlug("Dovu-RAM 2!"), "dovuram2");
    EXPECT_EQ(DovuFeedbackService::normalizedAppSlug("Çentik Ünü"), "çentikünü");
    EXPECT_EQ(DovuFeedbackService::normalizedAppSlug(" .-_ "), "");
}

} // namespace
} // namespace dovu
