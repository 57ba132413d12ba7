#include "Platform/Core/Bundle/InfoPlist.hpp"
#include "ViruVor/Cloud/Distribution/DovuDistributionChannel.hpp"

#include <gtest/gtest.h>

#include <map>

using dovu::DovuDistributionChannel;

namespace {

DovuDistributionChannel::EnvironmentLookup environment(std::map<std::string, std::string> variables) {
    return [variables](const std::string& name) -> std::optional<std::string> {
        if (auto it = variables.find(name); it != variables.end()) {
            return it->second;
        }
        return std::nullopt;
    };
}

platform::InfoPlist plistWithChannel(const std::string& value) {
    return platform::InfoPlist::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>DovuDistributionChannel</key><string>)" +
                                      value + "</string></dict></plist>")
        .value();
}

} // namespace

TEST(DovuDistributionChannel, parseIsLenientAndRawValuesAreExact) {
    struct Case {
        const char* text;
        std::optional<DovuDistributionChannel::Value> channel;
    };
    const Case cases[] = {
        {" App_Store\n", DovuDistributionChannel::appStore},
        {"MAS", DovuDistributionChannel::appStore},
        {"Direct", DovuDistributionChannel::directWeb},
        {"PLAY", DovuDistributionChannel::googlePlay},
        {"ANDROID", DovuDistributionChannel::googlePlay},
        {"", std::nullopt},
        {"steam", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DovuDistributionChannel::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.channel.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.channel);
        }
    }
    EXPECT_FALSE(DovuDistributionChannel::fromRawValue("App_Store"));
    EXPECT_EQ(DovuDistributionChannel::fromRawValue("app_store"), DovuDistributionChannel::appStore);
}

TEST(DovuDistributionChannel, detectionTable) {
    const auto web = plistWithChannel("web");
    const auto unknown = plistWithChannel("steam");
    const auto direct = plistWithChannel("direct");
    struct Case {
        const char* name;
        bool compiledForStore;
        const platform::InfoPlist* info;
        std::map<std::string, std::string> variables;
        std::optional<bool> receipt;
        DovuDistributionChannel::Value expected;
    };
    const Case cases[] = {
        {"plistWinsOverStoreSignals",
         false,
         &web,
         {{"APP_SANDBOX_CONTAINER_ID", "x"}},
         true,
         DovuDistributionChannel::directWeb},
        {"unknownPlistValueFallsToEnvironment",
         false,
         &unknown,
         {{"DOVU_DISTRIBUTION_CHANNEL", "ANDROID"}},
         false,
         DovuDistributionChannel::googlePlay},
        {"sandboxWithoutReceipt",
         false,
         nullptr,
         {{"APP_SANDBOX_CONTAINER_ID", ""}},
         false,
         DovuDistributionChannel::directWeb},
        {"receiptWithoutSandbox", false, nullptr, {}, true, DovuDistributionChannel::directWeb},
        {"sandboxAndReceipt",
         false,
         nullptr,
         {{"APP_SANDBOX_CONTAINER_ID", ""}},
         true,
         DovuDistributionChannel::appStore},
        {"compiledForStoreIgnoresEnvironment",
         true,
         nullptr,
         {{"DOVU_DISTRIBUTION_CHANNEL", "web"}},
         false,
         DovuDistributionChannel::appStore},
        {"compiledForStoreYieldsToPlist", true, &direct, {}, false, DovuDistributionChannel::directWeb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DovuDistributionChannel::detect(c.compiledForStore, c.info, environment(c.variables), c.receipt),
                  c.expected);
    }
}

TEST(DovuDistributionChannel, runtimeOverrideWinsUntilCleared) {
    DovuDistributionChannel::setRuntimeOverride(DovuDistributionChannel::googlePlay);
    EXPECT_EQ(DovuDistributionChannel::current(), DovuDistributionChannel::googlePlay);
    DovuDistributionChannel::setRuntimeOverride(std::nullopt);
    EXPECT_EQ(DovuDistributionChannel::current(), DovuDistributionChannel::directWeb);
    EXPECT_FALSE(DovuDistributionChannel(DovuDistributionChannel::appStore).allowsExternalWebTopUpLinks());
    EXPECT_TRUE(DovuDistributionChannel(DovuDistributionChannel::googlePlay).allowsExternalPortalManagementLinks());
}
