#include "ViruVor/Cloud/Agent/DovuAgentChatEngine.hpp"

#include "../CreditsAccount/CreditsTestSupport.hpp"
#include "fakes/FakeHttpTransport.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dovu;
using credits_testing::ManagerFixture;
using nlohmann::json;
using Kind = DovuAIClientError::Kind;

namespace {

std::string openAIReply(const json& message) {
    return json{{"choices", {{{"message", message}}}}}.dump();
}

json nativeCall(const std::string& id, const std::string& name, const std::string& arguments) {
    json call = {{"type", "function"}, {"function", {{"name", name}, {"arguments", arguments}}}};
    if (!id.empty()) {
        call["id"] = id;
    }
    return call;
}

struct EngineFixture {
    ManagerFixture files;
    std::unique_ptr<DovuCreditsAccountManager> manager = files.manager("https://gateway.test");
    std::shared_ptr<fakes::FakeHttpTransport> transport = std::make_shared<fakes::FakeHttpTransport>();
    std::vector<DovuBillingBalance> balances;
    DovuAgentChatEngine engine{transport, *manager, [this](std::optional<double> usd, std::optional<double> credits) {
                                   balances.push_back({usd, credits});
                               }};
    std::vector<DovuAgentStepRecord> steps;
    std::vector<DovuAgentToolCall> executed;
    std::function<DovuAgentToolResult(const DovuAgentToolCall&)> tool = [](const DovuAgentToolCall& call) {
        return DovuAgentToolResult{true, "ran " + call.name, false};
    };
    std::vector<DovuAgentToolDefinition> tools = {{"search", "finds", {}}};
    DovuAIConfig config = DovuAIConfig::make(DovuAIProvider::openAI, "https://api.test/v1/chat", "m");

    DovuAIResult<std::string> run(int maxSteps = 5, std::vector<DovuAgentChatMessage> history = {},
                                  std::function<bool()> isCancelled = {}) {
        return engine.runAgentLoop(
            "system", history, "hello", tools, config, std::optional<std::string>("key"), maxSteps,
            [this](const DovuAgentStepRecord& step) { steps.push_back(step); },
            [this](const DovuAgentToolCall& call) {
                executed.push_back(call);
                return tool(call);
            },
            std::move(isCancelled));
    }
    json body(std::size_t index) const { return json::parse(transport->requests().at(index).body); }
};

DovuAgentChatMessage entry(DovuAgentChatMessage::Role role, std::string text, bool isError = false) {
    return {platform::Uuid::random(), role, std::move(text), {}, isError, std::chrono::system_clock::now()};
}

} // namespace

TEST(DovuAgentChatEngine, toolStepsThenAnswer) {
    EngineFixture f;
    f.transport->enqueueJSON(200, openAIReply({{"content", "Looking"},
                                               {"tool_calls",
                                                {nativeCall("c1", "search", R"({"q":"x"})"),
                                                 nativeCall("", "open", "{}"), json{{"id", "bad"}}}}}));
    f.transport->enqueueJSON(200, openAIReply({{"content", "  Found it.\n"}}));
    const auto result = f.run();
    ASSERT_TRUE(result) << result.error().localizedDescription();
    EXPECT_EQ(*result, "Found it.");
    ASSERT_EQ(f.executed.size(), 2U);
    ASSERT_EQ(f.steps.size(), 2U);
    EXPECT_EQ(f.steps[0].summary, "search(q=x)");

    const auto first = f.body(0);
    EXPECT_EQ(first["stream"], false);
    EXPECT_EQ(first["tool_choice"], "auto");
    EXPECT_EQ(first["tools"][0]["function"]["name"], "search");
    const auto second = f.body(1)["messages"];
    ASSERT_EQ(second.size(), 5U); // system, user, assistant, two tool answers
    const auto& assistant = second[2];
    EXPECT_EQ(assistant["content"], "Looking");
    // The calls go back exactly as received, the one without an id and the unusable one too.
    EXPECT_EQ(assistant["tool_calls"],
              json::array({nativeCall("c1", "search", R"({"q":"x"})"), nativeCall("", "open", "{}"), {{"id", "bad"}}}));
    EXPECT_EQ(second[3]["tool_call_id"], "c1");
    EXPECT_EQ(second[4],
              (json{{"role", "tool"}, {"tool_call_id", f.executed[1].id}, {"name", "open"}, {"content", "ran open"}}));
    EXPECT_EQ(f.transport->requests()[0].headers[1].second, "Bearer key");
    // A step may wait 90 s for the model's next byte, however long the whole reply takes.
    EXPECT_EQ(f.transport->requests()[0].timeout, std::chrono::seconds(90));
    EXPECT_EQ(f.transport->requests()[0].timeoutKind, platform::HttpTimeoutKind::idle);
}

TEST(DovuAgentChatEngine, historyAndCuts) {
    EngineFixture f;
    std::vector<DovuAgentChatMessage> history;
    for (int index = 0; index < 12; ++index) {
        history.push_back(entry(DovuAgentChatMessage::Role::user, "m" + std::to_string(index)));
    }
    history[5] = entry(DovuAgentChatMessage::Role::assistant, "failed", true);
    history[6] = entry(DovuAgentChatMessage::Role::assistant, " \n ");
    history[11] = entry(DovuAgentChatMessage::Role::assistant, "  " + std::string(2998, 'a'));
    f.tool = [](const DovuAgentToolCall&) { return DovuAgentToolResult{true, std::string(6001, 'o'), false}; };
    f.transport->enqueueJSON(200, openAIReply({{"tool_calls", {nativeCall("c1", "search", "{}")}}}));
    f.transport->enqueueJSON(200, openAIReply({{"content", ""}}));
    const auto result = f.run(5, history);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "Done.");

    const auto messages = f.body(1)["messages"];
    // system, m2..m4, m7..m10, the long entry, the new message, assistant, tool answer.
    ASSERT_EQ(messages.size(), 12U);
    EXPECT_EQ(messages[1]["content"], "m2");
    EXPECT_EQ(messages[4]["content"], "m7");
    EXPECT_EQ(messages[8]["role"], "assistant");
    EXPECT_EQ(messages[8]["content"], "  " + std::string(2398, 'a'));
    EXPECT_FALSE(messages[10].contains("content"));
    EXPECT_EQ(messages[11]["content"], std::string(6000, 'o') + "\n\u2026[truncated]");
}

TEST(DovuAgentChatEngine, stepCap) {
    for (const int maxSteps : {0, -3, 50}) {
        SCOPED_TRACE(maxSteps);
        EngineFixture f;
        for (int index = 0; index < 20; ++index) {
            f.transport->enqueueJSON(200, openAIReply({{"tool_calls", {nativeCall("c", "search", "{}")}}}));
        }
        const auto result = f.run(maxSteps);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, "Reached maximum tool steps for this turn. Ask a follow-up to continue.");
        const std::size_t expected = maxSteps > 14 ? 14 : 1;
        EXPECT_EQ(f.transport->requests().size(), expected);
        EXPECT_EQ(f.executed.size(), expected);
    }
}

TEST(DovuAgentChatEngine, aHumanActionEndsTheTurnOnceTheWholeStepHasRun) {
    const std::string longOutput(6001, 'h');
    struct Case {
        const char* name;
        std::vector<std::string> needHuman; // tools whose result asks the user to act
        int maxSteps;
        std::string expected;
    };
    const Case cases[] = {
        {"firstOfTwo", {"login"}, 5, longOutput},
        {"bothTheLaterWins", {"login", "send"}, 5, "said send"},
        {"inTheLastStepAllowed", {"send"}, 1, "said send"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.tool = [&](const DovuAgentToolCall& call) {
            const bool human = std::find(c.needHuman.begin(), c.needHuman.end(), call.name) != c.needHuman.end();
            return DovuAgentToolResult{call.name == "send", call.name == "login" ? longOutput : "said " + call.name,
                                       human};
        };
        f.transport->enqueueJSON(
            200, openAIReply({{"tool_calls", {nativeCall("c1", "login", "{}"), nativeCall("c2", "send", "{}")}}}));
        const auto result = f.run(c.maxSteps);
        ASSERT_TRUE(result) << result.error().localizedDescription();
        EXPECT_EQ(*result, c.expected);
        // Both calls ran and both steps were reported; the model is not asked again.
        ASSERT_EQ(f.executed.size(), 2U);
        ASSERT_EQ(f.steps.size(), 2U);
        EXPECT_EQ(f.steps[0].toolName, "login");
        EXPECT_FALSE(f.steps[0].ok);
        EXPECT_EQ(f.steps[1].toolName, "send");
        EXPECT_TRUE(f.steps[1].ok);
        EXPECT_EQ(f.transport->requests().size(), 1U);
    }
}

TEST(DovuAgentChatEngine, fallbackCallsGoBackAsUserMessages) {
    EngineFixture f;
    const std::string text = "Let me search.\n```json\n{\"tool\":\"search\",\"arguments\":{\"q\":\"x\"}}\n```";
    f.transport->enqueueJSON(200, openAIReply({{"content", text}}));
    f.transport->enqueueJSON(200, openAIReply({{"content", "done"}}));
    ASSERT_TRUE(f.run());
    const auto messages = f.body(1)["messages"];
    EXPECT_EQ(messages[2], (json{{"role", "assistant"}, {"content", text}}));
    EXPECT_EQ(messages[3], (json{{"role", "user"}, {"content", "[Tool result for search]:\nran search"}}));
}

TEST(DovuAgentChatEngine, aCallReadFromTheTextBesideUnusableToolCallsIsAnsweredAsATool) {
    EngineFixture f;
    const std::string text = R"({"tool":"search","arguments":{}})";
    f.transport->enqueueJSON(200, openAIReply({{"content", text}, {"tool_calls", {{{"id", "bad"}}}}}));
    f.transport->enqueueJSON(200, openAIReply({{"content", "done"}}));
    ASSERT_TRUE(f.run());
    const auto messages = f.body(1)["messages"];
    EXPECT_EQ(messages[2], (json{{"role", "assistant"}, {"content", text}, {"tool_calls", {{{"id", "bad"}}}}}));
    EXPECT_EQ(
        messages[3],
        (json{{"role", "tool"}, {"tool_call_id", f.executed.at(0).id}, {"name", "search"}, {"content", "ran search"}}));
}

TEST(DovuAgentChatEngine, cancellation) {
    EngineFixture f;
    f.transport->enqueueJSON(200, openAIReply({{"tool_calls", {nativeCall("c1", "search", "{}")}}}));
    bool cancel = false;
    f.tool = [&](const DovuAgentToolCall&) {
        cancel = true;
        return DovuAgentToolResult{true, "ok", false};
    };
    const auto result = f.run(5, {}, [&] { return cancel; });
    ASSERT_FALSE(result);
    EXPECT_EQ(std::get<platform::Error>(result.error().reason).code, "cancelled");
    EXPECT_EQ(f.transport->requests().size(), 1U);

    EngineFixture before;
    const auto early = before.run(5, {}, [] { return true; });
    ASSERT_FALSE(early);
    EXPECT_TRUE(before.transport->requests().empty());
}

TEST(DovuAgentChatEngine, ollamaRejectingToolsIsAskedAgainWithout) {
    EngineFixture f;
    f.config = DovuAIConfig::make(DovuAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama");
    f.transport->enqueueJSON(400, R"({"error":"llama does not support Tools"})");
    f.transport->enqueueJSON(200, R"({"message":{"role":"assistant","content":"plain answer"}})");
    const auto result = f.run();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, "plain answer");
    ASSERT_EQ(f.transport->requests().size(), 2U);
    EXPECT_TRUE(f.body(0).contains("tools"));
    EXPECT_FALSE(f.body(0).contains("tool_choice"));
    EXPECT_FALSE(f.body(1).contains("tools"));
    for (const auto& request : f.transport->requests()) {
        for (const auto& header : request.headers) {
            EXPECT_NE(header.first, "Authorization");
        }
    }

    EngineFixture other;
    other.config = f.config;
    other.transport->enqueueJSON(400, R"({"error":"bad model"})");
    const auto failed = other.run();
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().is(Kind::httpError));
    EXPECT_EQ(other.transport->requests().size(), 1U);
}

TEST(DovuAgentChatEngine, singleTurnRequestsAndReplies) {
    {
        EngineFixture f;
        const auto result =
            f.engine.runAgentLoop("s", {}, "u", f.tools, f.config, std::optional<std::string>("  "), 3, {}, f.tool);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().is(Kind::missingAPIKey));
        EXPECT_TRUE(f.transport->requests().empty());
    }
    {
        // The saved token is the gateway's credential; its balance reaches the host's callback
        // even when the reply has no readable message.
        EngineFixture f;
        ASSERT_TRUE(f.manager->saveToken("saved-token"));
        f.config = DovuAIConfig::make(DovuAIProvider::ruvazevuCredits, "https://gateway.test/v1/chat", "m");
        f.tools.clear();
        f.transport->enqueueJSON(200, R"({"ruvazevu_billing":{"available_usd":4.5}})");
        const auto result = f.engine.runAgentLoop("s", {}, "u", f.tools, f.config, std::nullopt, 3, {}, f.tool);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().is(Kind::emptyResponse));
        ASSERT_EQ(f.balances.size(), 1U);
        EXPECT_EQ(f.balances[0].availableUSD, 4.5);
        const auto request = f.transport->requests().at(0);
        std::map<std::string, std::string> headers(request.headers.begin(), request.headers.end());
        EXPECT_EQ(headers["Authorization"], "Bearer saved-token");
        EXPECT_EQ(headers["X-Zizivo-App"], f.manager->currentAppHeader());
        EXPECT_FALSE(f.body(0).contains("tools"));
        EXPECT_FALSE(f.body(0).contains("tool_choice"));
    }
    struct Shape {
        const char* name;
        const char* body;
        const char* expected;
    };
    const std::vector<Shape> shapes = {
        {"emptyChoicesThenResponse", R"({"choices":[],"response":"generated"})", "generated"},
        {"contentParts", R"({"choices":[{"message":{"content":[{"text":"a"},{"type":"image"},{"text":"b"}]}}]})",
         "a\nb"},
        {"ollamaChat", R"({"message":{"content":"chat"}})", "chat"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EngineFixture f;
        f.transport->enqueueJSON(200, shape.body);
        const auto result = f.run();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, shape.expected);
    }
    EngineFixture f;
    f.transport->enqueueJSON(200, "not json");
    EXPECT_TRUE(f.run().error().is(Kind::emptyResponse));
}
