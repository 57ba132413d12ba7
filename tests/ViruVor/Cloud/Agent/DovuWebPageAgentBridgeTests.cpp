#include "ViruVor/Cloud/Agent/DovuWebPageAgentBridge.hpp"

#include "support/LocalHttpServer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace dovu;
using Bridge = DovuWebPageAgentBridge;
using nlohmann::json;

namespace {

std::string headOf(const std::string& program) {
    return program.substr(0, program.find(";\n  const roots"));
}

std::optional<std::string> chromiumPath() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (std::filesystem::exists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string htmlUnescaped(std::string text) {
    const std::vector<std::pair<std::string, std::string>> entities = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\u00a0"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + character.size())) {
            text.replace(at, entity.size(), character);
        }
    }
    return text;
}

// Serves `body` with a harness that evaluates each step in order once the page has loaded (as a
// host's web view would) and leaves the completion values in the DOM for --dump-dom to print.
json runInChromium(const std::string& chromium, const std::string& title, const std::string& body, const json& steps) {
    testing_support::LocalHttpServer server;
    const std::string page = "<!doctype html><html><head><title>" + title + "</title></head><body>" + body +
                             "<script>window.addEventListener('load', function() {"
                             "const steps = " +
                             steps.dump() +
                             ";const results = [];"
                             "for (const step of steps) { results.push((0, eval)(step)); }"
                             "const pre = document.createElement('pre'); pre.id = '__results';"
                             "pre.textContent = JSON.stringify(results); document.documentElement.appendChild(pre);"
                             "});</script></body></html>";
    server.server().Get("/page", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html; charset=utf-8");
    });
    server.start();
    const auto profile = std::filesystem::temp_directory_path() / ("dovu-chromium-" + std::to_string(::getpid()));
    std::string command = "timeout 60 " + chromium +
                          " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                          " --disable-component-update --disable-sync --password-store=basic"
                          " --window-size=1200,900"
                          " --virtual-time-budget=2000 --user-data-dir=" +
                          profile.string() + (::geteuid() == 0 ? " --no-sandbox" : "") + " --dump-dom " +
                          server.url("/page") + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const auto read = std::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, read);
        }
        ::pclose(pipe);
    }
    std::filesystem::remove_all(profile);
    const auto open = output.find("<pre id=\"__results\">");
    const auto close = output.find("</pre>", open);
    if (open == std::string::npos || close == std::string::npos) {
        ADD_FAILURE() << "no results in the page: " << output.substr(0, 2000);
        return json::array();
    }
    const auto start = open + std::string("<pre id=\"__results\">").size();
    auto results = json::parse(htmlUnescaped(output.substr(start, close - start)));
    for (auto& result : results) {
        result = result.is_string() ? json::parse(result.get<std::string>()) : result;
    }
    return results;
}

} // namespace

TEST(DovuWebPageAgentBridge, programHeads) {
    EXPECT_EQ(
        headOf(Bridge::snapshotScript(3, 100, "links", true)),
        "(function() {\n  const MAX_NODES = 10;\n  const MAX_TEXT = 400;\n  const MODE = \"links\";\n  const DIFF = "
        "true");
    EXPECT_EQ(headOf(Bridge::snapshotScript(500, 50000, "a\"b", false)),
              "(function() {\n  const MAX_NODES = 200;\n  const MAX_TEXT = 16000;\n  const MODE = \"a\\\"b\";\n  const "
              "DIFF = false");
    EXPECT_EQ(Bridge::jsonStringLiteral("say \"hi\"\nnow"), R"("say \"hi\"\nnow")");
    EXPECT_EQ(Bridge::jsonStringLiteral("\xff"), "\"\"");
    EXPECT_TRUE(Bridge::scrollScript("UP", 10).starts_with("(function() {\n  const DIR = \"up\";\n  const PX = 80;\n"));
    EXPECT_TRUE(
        Bridge::scrollScript("down", 10000).starts_with("(function() {\n  const DIR = \"down\";\n  const PX = 3000;"));
    EXPECT_TRUE(Bridge::extractTextScript(100).starts_with("(function() {\n  const MAX = 500;\n"));
    EXPECT_TRUE(Bridge::extractTextScript(100000).starts_with("(function() {\n  const MAX = 20000;\n"));
    EXPECT_TRUE(Bridge::fillScript("@e1", "x", std::nullopt)
                    .starts_with("(function() {\n  const TARGET = \"@e1\";\n  const VALUE = \"x\";\n  const BADGE = "
                                 "\"Draft\";\n  function normalizeRef"));
    EXPECT_TRUE(Bridge::clickScript("</script>", std::nullopt)
                    .starts_with("(function() {\n  const TARGET = \"</script>\";\n  const BADGE = \"\";\n  "));
    EXPECT_TRUE(Bridge::pressKeyScript("Enter").starts_with("(function() {\n  const KEY = \"Enter\";\n"));
}

TEST(DovuWebPageAgentBridge, compactSnapshot) {
    EXPECT_EQ(Bridge::formatCompactSnapshot("not json"), "not json");
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"ok":true,"isDiff":false,"title":"","url":"http://a/",
        "elements":["@e1 [button] \"Go\""],"text":"Hello\nWorld"})"),
              "PAGE: (untitled) | http://a/\nREFS (1):\n@e1 [button] \"Go\"\nCONTENT:\nHello\nWorld");
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"isDiff":true,"unchanged":true,"title":"T","url":"u"})"),
              "PAGE (DIFF \u00b7 UNCHANGED): T | u\nNo changes since previous snapshot.");
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"isDiff":true,"unchanged":false,"title":"T","url":"u","nodeCount":4,
        "addedElements":["@e4 [a] \"New\""],"removedCount":2,"addedText":"fresh"})"),
              "PAGE (DIFF): T | u [total refs: 4, +1/-2]\nNEW REFS (1):\n@e4 [a] \"New\"\nNEW CONTENT:\nfresh");
    EXPECT_EQ(Bridge::formatCompactSnapshot(R"({"isDiff":true,"unchanged":false,"title":"T2","url":"u",
        "addedElements":[],"removedCount":0,"addedText":""})"),
              "PAGE (DIFF): T2 | u [total refs: 0, +0/-0]");
}

TEST(DovuWebPageAgentBridge, riskyActions) {
    struct Case {
        const char* name;
        std::string target;
        std::optional<std::string> label;
        std::optional<std::string> text;
        bool risky;
    };
    const std::vector<Case> cases = {
        {"sendFirstWord", "@e3", "Send message now", std::nullopt, true},
        {"paymentIsNotPay", "@e3", "Payment history", std::nullopt, false},
        {"silAlone", "", std::nullopt, "Sil", true},
        {"blank", "  ", std::nullopt, std::nullopt, false},
        {"sendMarker", "button[aria-label=\"Send\"]", std::nullopt, std::nullopt, true},
        {"senderIsNotSend", "@e1", "Sender", std::nullopt, false},
        {"quotedWord", "[title=\"delete\"]", std::nullopt, std::nullopt, true},
        {"turkishCapitals", "@e2", "GÖNDER", std::nullopt, true},
        {"twoWordPattern", "@e2", std::nullopt, "Satın al", true},
        {"textSelector", "text=buy", std::nullopt, std::nullopt, true},
        {"plainLink", "@e5", "Read more", "Read more", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bridge::isRiskyAction(c.target, c.label, c.text), c.risky);
    }
}

TEST(DovuWebPageAgentBridge, programsRunInHeadlessChromium) {
    const auto chromium = chromiumPath();
    if (!chromium) {
        GTEST_SKIP() << "chromium is not installed";
    }
    const std::string body =
        "<main style=\"height:300px;overflow:auto\"><h1>Welcome</h1>"
        "<button id=\"go\" onclick=\"window.clicks=(window.clicks||0)+1;"
        "document.getElementById('out').textContent='clicked '+window.clicks\">Go now</button>"
        "<a href=\"#x\">Read more</a><button></button>"
        "<input id=\"pw\" type=\"password\" value=\"secret\"><input id=\"empty\" type=\"text\">"
        "<textarea id=\"note\"></textarea><div id=\"out\">idle</div>"
        "<div style=\"height:3000px\">tall</div><p>last line</p></main>"
        "<script>window.keys=[];document.addEventListener('keydown',function(e){window.keys.push(e.key);});</script>";
    const json steps = {
        Bridge::snapshotScript(50, 4000, "all", true),
        Bridge::snapshotScript(50, 4000, "all", true),
        "document.title = 'Renamed'; '{}'",
        Bridge::snapshotScript(50, 4000, "all", true),
        Bridge::clickScript("@1", std::nullopt),
        Bridge::clickScript("text=go now", "Pressing"),
        Bridge::fillScript("@e5", "first note", std::nullopt),
        Bridge::fillScript("#missing", "lost", std::nullopt),
        Bridge::fillScript("", "composer", std::nullopt),
        Bridge::fillScript("h1", "x", std::nullopt),
        Bridge::pressKeyScript("Enter"),
        "JSON.stringify({keys: window.keys, note: document.getElementById('note').value})",
        Bridge::scrollScript("bottom", 0),
        Bridge::extractTextScript(500),
        Bridge::inspectTargetScript("#go"),
        "document.getElementById('go').remove(); '{}'",
        Bridge::clickScript("@e1", std::nullopt),
    };
    const auto results = runInChromium(*chromium, "Agent page", body, steps);
    ASSERT_EQ(results.size(), steps.size());

    const auto& full = results[0];
    EXPECT_EQ(full["isDiff"], false);
    EXPECT_EQ(full["title"], "Agent page");
    EXPECT_EQ(full["elements"], json::parse(R"(["@e1 [button] \"Go now\"","@e2 [a] \"Read more\"",
        "@e3 [input:password] val=\"\u2022\u2022\u2022\u2022\"","@e4 [input:text]","@e5 [textarea]"])"));
    EXPECT_EQ(full["text"], "Welcome\nGo nowRead more\nidle\ntall\nlast line");
    EXPECT_EQ(results[1]["unchanged"], true);
    EXPECT_EQ(results[3]["unchanged"], false);
    EXPECT_EQ(Bridge::formatCompactSnapshot(results[3].dump()).find('\n'), std::string::npos);

    EXPECT_EQ(results[4], (json{{"ok", true}, {"clicked", "Go now"}}));
    EXPECT_EQ(results[5]["ok"], true);
    EXPECT_EQ(results[6], (json{{"ok", true}, {"mode", "textarea"}, {"length", 10}}));
    EXPECT_EQ(results[7], (json{{"ok", false}, {"error", "Input element not found: #missing"}}));
    EXPECT_EQ(results[8], (json{{"ok", true}, {"mode", "textarea"}, {"length", 8}}));
    EXPECT_EQ(results[9], (json{{"ok", false}, {"error", "Target is not an editable field (h1)"}}));
    EXPECT_EQ(results[10], (json{{"ok", true}, {"key", "Enter"}}));
    EXPECT_EQ(results[11], (json{{"keys", {"Enter"}}, {"note", "composer"}}));
    EXPECT_EQ(results[12], (json{{"ok", true}, {"direction", "bottom"}, {"progressPercent", 100}}));
    EXPECT_TRUE(results[13]["text"].get<std::string>().ends_with("clicked 2\ntall\nlast line"));
    EXPECT_EQ(results[14], (json{{"ok", true}, {"found", true}, {"tag", "button"}, {"label", "Go now"}}));
    EXPECT_EQ(results[16], (json{{"ok", false}, {"error", "Target not found: @e1"}}));
}
