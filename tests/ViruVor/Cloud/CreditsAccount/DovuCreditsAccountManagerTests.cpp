#include "CreditsTestSupport.hpp"

#include "Platform/Core/Files/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dovu;
using credits_testing::ManagerFixture;
using nlohmann::json;

namespace {

unsigned mode(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

json readJSON(const std::filesystem::path& file) {
    return json::parse(platform::AtomicFile::read(file).value());
}

} // namespace

TEST(DovuCreditsAccountManager, locatesAccountFiles) {
    ManagerFixture fixture;
    const auto support = fixture.folder / "support";
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        std::filesystem::path primary;
        std::optional<std::filesystem::path> legacy;
    };
    const Case cases[] = {
        {"defaults", {}, support / "Ruvazevu/account.json", support / "com.zudareRIR.zudareRIR/account.json"},
        {"blankMainVariableMeansDefaults",
         {{"RUVAZEVU_ACCOUNT_DIR", "  "}, {"ZUDARERIR_ACCOUNT_DIR", "/elsewhere"}},
         support / "Ruvazevu/account.json",
         support / "com.zudareRIR.zudareRIR/account.json"},
        {"seoVariableWhenMainUnset", {{"ZUDARERIR_ACCOUNT_DIR", "/seo"}}, "/seo/account.json", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.environment = c.variables;
        DovuCreditsAccountManager manager(std::nullopt, std::nullopt, std::nullopt, fixture.context());
        EXPECT_EQ(manager.primaryAccountFile(), c.primary);
        EXPECT_EQ(manager.legacySeoAccountFile(), c.legacy);
    }
    fixture.environment = {{"RUVAZEVU_ACCOUNT_DIR", "/ignored"}};
    DovuCreditsAccountManager explicitFolder(fixture.folder / "mine", std::nullopt, std::nullopt, fixture.context());
    EXPECT_EQ(explicitFolder.primaryAccountFile(), fixture.folder / "mine/account.json");
    EXPECT_FALSE(explicitFolder.legacySeoAccountFile());
}

TEST(DovuCreditsAccountManager, resolvesGatewayAddress) {
    std::map<std::string, std::string> environment{{"RUVAZEVU_API_URL", " https://env.example.com/ "}};
    std::map<std::string, std::string> defaults{
        {DovuCreditsAccountManager::gatewayURLDefaultsKey, "https://d.example"}};
    const auto from = [](const std::map<std::string, std::string>& values) {
        return [&values](const std::string& name) -> std::optional<std::string> {
            auto it = values.find(name);
            return it == values.end() ? std::nullopt : std::optional(it->second);
        };
    };
    EXPECT_EQ(DovuCreditsAccountManager::resolvedGatewayURL("  ", from(environment), from(defaults)),
              "https://env.example.com");
    EXPECT_EQ(DovuCreditsAccountManager::resolvedGatewayURL(" https://o.example// ", from(environment), from(defaults)),
              "https://o.example");
    EXPECT_EQ(DovuCreditsAccountManager::resolvedGatewayURL("///", from(environment), from(defaults)), "");
    environment.clear();
    EXPECT_EQ(DovuCreditsAccountManager::resolvedGatewayURL(std::nullopt, from(environment), from(defaults)),
              "https://d.example");
    defaults.clear();
    EXPECT_EQ(DovuCreditsAccountManager::resolvedGatewayURL(std::nullopt, from(environment), from(defaults)),
              DovuCreditsAccountManager::defaultGatewayURL);

    EXPECT_EQ(DovuCreditsAccountManager::topUpURL("https://p.example/", DovuLanguage::tr), "https://p.example/kredi");
    EXPECT_EQ(DovuCreditsAccountManager::budgetsURL("https://p.example", DovuLanguage::en),
              "https://p.example/en/usage");
    EXPECT_EQ(DovuCreditsAccountManager::topUpURL("", DovuLanguage::de), "/en/credits");
}

TEST(DovuCreditsAccountManager, tokenFileRoundTripKeepsOtherKeysAndIsPrivate) {
    ManagerFixture fixture;
    auto manager = fixture.manager("https://gw.example");
    EXPECT_FALSE(manager->savedToken());
    ASSERT_TRUE(manager->saveToken("   "));
    EXPECT_FALSE(std::filesystem::exists(manager->primaryAccountFile()));

    ASSERT_TRUE(platform::AtomicFile::write(manager->primaryAccountFile(), R"({"other":"keep","n":3})"));
    ASSERT_TRUE(manager->saveToken("  tok-1 \n"));
    EXPECT_EQ(manager->savedToken(), "tok-1");
    const auto primary = readJSON(manager->primaryAccountFile());
    EXPECT_EQ(primary["account-token https://gw.example"], "tok-1");
    // Values this library does not own survive, even of another type.
    EXPECT_EQ(primary["other"], "keep");
    EXPECT_EQ(primary["n"], 3);
    EXPECT_EQ(mode(manager->primaryAccountFile()), 0600u);
    EXPECT_EQ(mode(manager->primaryAccountFile().parent_path()), 0700u);
    // The legacy file is created with its folder.
    ASSERT_TRUE(manager->legacySeoAccountFile());
    EXPECT_EQ(readJSON(*manager->legacySeoAccountFile())["account-token https://gw.example"], "tok-1");
    EXPECT_EQ(mode(manager->legacySeoAccountFile()->parent_path()), 0700u);

    // Another gateway's token stays when this one is cleared.
    auto other = fixture.manager("https://other.example");
    ASSERT_TRUE(other->saveToken("tok-2"));
    manager->clearLocalToken();
    EXPECT_FALSE(manager->savedToken());
    EXPECT_EQ(other->savedToken(), "tok-2");
}

TEST(DovuCreditsAccountManager, blankPrimaryDoesNotHideLegacyAndBadFileIsKeptAside) {
    ManagerFixture fixture;
    auto manager = fixture.manager("https://gw.example");
    ASSERT_TRUE(
        platform::AtomicFile::write(manager->primaryAccountFile(), R"({"account-token https://gw.example":" "})"));
    ASSERT_TRUE(platform::AtomicFile::write(*manager->legacySeoAccountFile(),
                                            R"({"account-token https://gw.example":"legacy"})"));
    EXPECT_EQ(manager->savedToken(), "legacy");

    ASSERT_TRUE(platform::AtomicFile::write(manager->primaryAccountFile(), "{not json"));
    ASSERT_TRUE(manager->saveToken("fresh"));
    EXPECT_EQ(readJSON(manager->primaryAccountFile())["account-token https://gw.example"], "fresh");
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(manager->primaryAccountFile().parent_path())) {
        keptAside |= entry.path().filename().string().starts_with("account.json.bad-");
    }
    EXPECT_TRUE(keptAside);
}

TEST(DovuCreditsAccountManager, twoProcessesSavingAtOnceLoseNoToken) {
    ManagerFixture fixture;
    constexpr int rounds = 40;
    std::vector<pid_t> children;
    for (const char* gateway : {"https://a.example", "https://b.example"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto manager = fixture.manager(gateway);
            bool ok = true;
            for (int round = 0; round < rounds; ++round) {
                ok &= static_cast<bool>(manager->saveToken("token-" + std::to_string(round)));
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto map = readJSON(fixture.manager("https://a.example")->primaryAccountFile());
    EXPECT_EQ(map["account-token https://a.example"], "token-39");
    EXPECT_EQ(map["account-token https://b.example"], "token-39");
}
