#include "ViruVor/System/DovuKeychainStore.hpp"
#include "fakes/FakeSecretStore.hpp"

#include <gtest/gtest.h>

using dovu::DovuKeychainStore;
using testing_support::FakeSecretStore;

TEST(DovuKeychainStore, savingAgainReplacesTheSecret) {
    FakeSecretStore backend;
    DovuKeychainStore keychain(backend);
    ASSERT_TRUE(keychain.save("sk-first", "ai", "ana"));
    ASSERT_TRUE(keychain.save("sk-second", "ai", "ana"));
    EXPECT_EQ(keychain.load("ai", "ana"), "sk-second");
    EXPECT_TRUE(keychain.exists("ai", "ana"));
    keychain.remove("ai", "ana");
    EXPECT_EQ(keychain.load("ai", "ana"), std::nullopt);
    EXPECT_FALSE(keychain.exists("ai", "ana"));
}

TEST(DovuKeychainStore, aMissingItemIsNothingAndRemovingItReportsNothing) {
    FakeSecretStore backend;
    DovuKeychainStore keychain(backend);
    EXPECT_EQ(keychain.load("ai", "nobody"), std::nullopt);
    EXPECT_FALSE(keychain.exists("ai", "nobody"));
    keychain.remove("ai", "nobody");
}

TEST(DovuKeychainStore, aFailedSaveKeepsTheStoredSecret) {
    FakeSecretStore backend;
    DovuKeychainStore keychain(backend);
    ASSERT_TRUE(keychain.save("sk-kept", "ai", "ana"));
    backend.setFailing(true);
    const auto saved = keychain.save("sk-lost", "ai", "ana");
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, "secretStoreFailed");
    backend.setFailing(false);
    EXPECT_EQ(keychain.load("ai", "ana"), "sk-kept");
}

TEST(DovuKeychainStore, failuresOfTheStoreReadAsNoItem) {
    FakeSecretStore backend;
    DovuKeychainStore keychain(backend);
    ASSERT_TRUE(keychain.save("sk", "ai", "ana"));
    backend.setFailing(true);
    EXPECT_EQ(keychain.load("ai", "ana"), std::nullopt);
    EXPECT_FALSE(keychain.exists("ai", "ana"));
    keychain.remove("ai", "ana");
}

TEST(DovuKeychainStore, textRoundTripsAndBytesThatAreNotUtf8LoadAsNothing) {
    struct Case {
        const char* name;
        std::string stored;
        std::optional<std::string> loaded;
    };
    const Case cases[] = {
        {"turkish and emoji", "Şifre-ğüİ-🔑", "Şifre-ğüİ-🔑"}, {"empty", "", ""},
        {"lone continuation byte", "ab\x80", std::nullopt},  {"truncated sequence", "\xE2\x82", std::nullopt},
        {"overlong slash", "\xC0\xAF", std::nullopt},        {"surrogate half", "\xED\xA0\x80", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSecretStore backend;
        DovuKeychainStore keychain(backend);
        ASSERT_TRUE(keychain.save(c.stored, "ai", "ana"));
        EXPECT_EQ(keychain.load("ai", "ana"), c.loaded);
        EXPECT_TRUE(keychain.exists("ai", "ana"));
    }
}
