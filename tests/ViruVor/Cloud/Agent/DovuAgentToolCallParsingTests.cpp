#include "ViruVor/Cloud/Agent/DovuAgentChatEngine.hpp"

#include "Platform/Core/Network/CurlHttpTransport.hpp"
#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace dovu;
using nlohmann::json;
using V = AnySendableValue;
using Engine = DovuAgentChatEngine;

namespace {

constexpr const char* kLocalServerText =
    "Could not reach your local AI server (Ollama / LM Studio). Start it or switch to Ruvazevu Credits in AI "
    "Settings.";
constexpr const char* kAuthenticationText =
    "Authentication failed. Check your Ruvazevu sign-in or API key in Settings → AI Assistant.";

// A loopback port with nothing listening on it.
int closedPort() {
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socketFd);
    return ntohs(address.sin_port);
}

} // namespace

TEST(DovuAgentToolCallParsing, nativeCalls) {
    const auto message = json::parse(R"({"tool_calls":[
        {"id":"call_1","function":{"name":"search","arguments":"{\"q\":\"x\",\"n\":1}"}},
        {"id":"call_2","function":{"name":"open","arguments":{"url":"https://a.test"}}},
        {"function":{"name":"noArgs","arguments":"not json"}},
        {"id":"call_4"},
        {"id":"call_5","function":{"arguments":"{}"}}]})");
    const auto parsed = Engine::parseNativeToolCalls(message);
    ASSERT_EQ(parsed.raw.size(), 5U);
    ASSERT_EQ(parsed.calls.size(), 3U);
    EXPECT_EQ(parsed.calls[0], (DovuAgentToolCall{"call_1", "search", {{"q", V::string("x")}, {"n", V::number(1)}}}));
    EXPECT_EQ(parsed.calls[1], (DovuAgentToolCall{"call_2", "open", {{"url", V::string("https://a.test")}}}));
    EXPECT_EQ(parsed.calls[2].name, "noArgs");
    EXPECT_TRUE(parsed.calls[2].arguments.empty());
    EXPECT_TRUE(platform::Uuid::fromString(parsed.calls[2].id));
    EXPECT_NE(Engine::parseNativeToolCalls(message).calls[2].id, parsed.calls[2].id);

    EXPECT_TRUE(Engine::parseNativeToolCalls(json::parse(R"({"content":"hi"})")).raw.empty());
    EXPECT_TRUE(Engine::parseNativeToolCalls(json::parse(R"({"tool_calls":[1,{}]})")).raw.empty());
}

TEST(DovuAgentToolCallParsing, argumentsNestedTooDeepAreLeftOutAndTheCallKept) {
    const auto deep = [](std::size_t depth) {
        return R"({"q":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    // Model output: the arguments arrive as a string, 30,000 levels down.
    const json message = {{"tool_calls",
                           {{{"id", "a"}, {"function", {{"name", "search"}, {"arguments", deep(30'000)}}}},
                            {{"id", "b"}, {"function", {{"name", "open"}, {"arguments", json::parse(deep(300))}}}}}}};
    const auto parsed = Engine::parseNativeToolCalls(message);
    ASSERT_EQ(parsed.calls.size(), 2U);
    EXPECT_EQ(parsed.calls[0].name, "search");
    EXPECT_TRUE(parsed.calls[0].arguments.empty());
    EXPECT_EQ(parsed.calls[1].name, "open");
    EXPECT_TRUE(parsed.calls[1].arguments.empty());

    const auto fallback = Engine::parseFallbackJSONToolCall(R"({"tool":"search","arguments":)" + deep(30'000) + "}");
    EXPECT_FALSE(fallback) << "the whole reply nests too deep to read";
    EXPECT_THROW(V::fromFoundation(json::parse(deep(300))), DovuJsonDecodingError);
}

TEST(DovuAgentToolCallParsing, fallbackCalls) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::string> tool;
        std::size_t argumentCount;
    };
    const std::vector<Case> cases = {
        {"bareObject", R"(  {"tool":"search","arguments":{"q":"x"}}
)",
         "search", 1},
        {"objectAfterProse", R"(Sure. {"tool":"search","arguments":{"q":"x"}})", std::nullopt, 0},
        {"fencedAfterProse", "Let me look.\n```json\n{\"tool\":\" search \",\"arguments\":{\"q\":\"x\"}}\n```\nDone",
         "search", 1},
        {"capitalFence", "Look:\n```JSON\n{\"tool\":\"search\"}\n```", std::nullopt, 0},
        {"blankTool", R"({"tool":"  ","arguments":{}})", std::nullopt, 0},
        {"listArguments", R"({"tool":"search","arguments":["x"]})", "search", 0},
        {"noToolKey", R"({"name":"search"})", std::nullopt, 0},
        {"unclosedFenceBareObject", "{\"tool\":\"a\",\"note\":\"```json\"}", "a", 0},
        {"brokenJSON", R"({"tool":"search",})", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto call = Engine::parseFallbackJSONToolCall(c.text);
        ASSERT_EQ(call.has_value(), c.tool.has_value());
        if (call) {
            EXPECT_EQ(call->name, *c.tool);
            EXPECT_EQ(call->arguments.size(), c.argumentCount);
            EXPECT_TRUE(platform::Uuid::fromString(call->id));
        }
    }
}

TEST(DovuAgentToolCallParsing, summaries) {
    const std::string url50(50, 'u');
    struct Case {
        const char* name;
        DovuAgentToolCall call;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"noArguments", {"1", "snapshot", {}}, "snapshot"},
        {"firstTwoSortedAndCut",
         {"1", "open", {{"z", V::boolean(true)}, {"url", V::string(url50)}, {"b", V::number(1)}}},
         "open(b=1, url=" + std::string(36, 'u') + "\u2026)"},
        {"tokenMasked", {"1", "login", {{"apiToken", V::string("abc")}}}, "login(apiToken=\u2022\u2022\u2022\u2022)"},
        {"passwordAndSecretMaskedInAnyCase",
         {"1", "login", {{"ClientSecret", V::string("s")}, {"userPassword", V::string("p")}}},
         "login(ClientSecret=\u2022\u2022\u2022\u2022, userPassword=\u2022\u2022\u2022\u2022)"},
        {"otherKeysShown",
         {"1", "fill_form", {{"keyword", V::string("k")}, {"value", V::string("hello")}}},
         "fill_form(keyword=k, value=hello)"},
        {"cardAndPinShown",
         {"1", "pay", {{"cardNumber", V::string("4111")}, {"PIN", V::number(1234)}}},
         "pay(PIN=1234, cardNumber=4111)"},
        {"structuredValues",
         {"1", "run", {{"list", V::array({})}, {"none", V::null()}}},
         "run(list=\u2026, none=\u2026)"},
        {"cutCountsCharacters",
         {"1", "say", {{"q", V::string(std::string(36, 'a') + "\xC3\xA9")}}},
         "say(q=" + std::string(36, 'a') + "\u2026)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::summarizeCall(c.call), c.expected);
    }
}

TEST(DovuAgentToolCallParsing, friendlyErrors) {
    // The texts libcurl gives for a local server that is not running.
    const auto refused = platform::CurlHttpTransport().send(
        {"POST", "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/chat", {}, "{}", std::chrono::seconds(5)});
    ASSERT_FALSE(refused);

    struct Case {
        const char* name;
        DovuAIFailure failure;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"curlRefused", DovuAIFailure(refused.error()), kLocalServerText},
        {"ollamaPort", DovuAIFailure(platform::makeError("transport", "Failed to connect to localhost port 11434")),
         kLocalServerText},
        {"connectionRefused", DovuAIFailure(platform::makeError("transport", "Connection refused")), kLocalServerText},
        {"portDigitsAnywhere", DovuAIFailure(platform::makeError("transport", "request 51234 failed")),
         kLocalServerText},
        {"unauthorized", DovuAIFailure(platform::makeError("transport", "HTTP 401 Unauthorized")), kAuthenticationText},
        {"otherKeptAsIs", DovuAIFailure(platform::makeError("transport", "SSL Certificate Problem")),
         "SSL Certificate Problem"},
        {"clientError", DovuAIFailure(DovuAIClientError::of(DovuAIClientError::Kind::missingAPIKey)),
         DovuAIClientError::of(DovuAIClientError::Kind::missingAPIKey).localizedDescription(DovuLanguage::en)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::friendlyErrorMessage(c.failure, DovuLanguage::en), c.expected);
    }
    EXPECT_EQ(Engine::friendlyErrorMessage(DovuAIFailure(refused.error()), DovuLanguage::tr).substr(0, 11),
              "Yerel AI mo");
}
