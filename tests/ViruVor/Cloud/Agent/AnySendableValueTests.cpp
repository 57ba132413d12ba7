#include "ViruVor/Cloud/Agent/AnySendableValue.hpp"
#include "ViruVor/Cloud/Agent/DovuAgentToolDefinition.hpp"
#include "ViruVor/Cloud/Json/DovuJsonFields.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace dovu;
using nlohmann::json;
using V = AnySendableValue;

namespace {

V sampleTree() {
    return V::object({{"name", V::string("a")},
                      {"list", V::array({V::number(1), V::boolean(false), V::null(),
                                         V::object({{"deep", V::array({V::string("x")})}})})},
                      {"ratio", V::number(2.5)}});
}

} // namespace

TEST(AnySendableValue, fromParsedJSON) {
    struct Case {
        const char* name;
        const char* text;
        V expected;
    };
    const std::vector<Case> cases = {
        {"trueIsBool", "true", V::boolean(true)},
        {"numericTextStaysText", "\"1\"", V::string("1")},
        {"integerIsNumber", "42", V::number(42)},
        {"zeroStaysNumber", "0", V::number(0)},
        {"oneStaysNumber", "1", V::number(1)},
        {"oneFloatStaysNumber", "1.0", V::number(1)},
        {"fraction", "2.5", V::number(2.5)},
        {"null", "null", V::null()},
        {"nested", R"({"name":"a","list":[1,false,null,{"deep":["x"]}],"ratio":2.5})", sampleTree()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(V::fromFoundation(json::parse(c.text)), c.expected);
    }
    EXPECT_NE(V::fromFoundation(json::parse("0")), V::boolean(false));
}

TEST(AnySendableValue, toFoundationWritesFloatsAndNull) {
    const auto three = V::number(3).toFoundation();
    EXPECT_TRUE(three.is_number_float());
    EXPECT_EQ(three.get<double>(), 3.0);
    EXPECT_TRUE(V::null().toFoundation().is_null());
    EXPECT_EQ(V::fromFoundation(sampleTree().toFoundation()), sampleTree());
}

TEST(AnySendableValue, readingAccessors) {
    struct Case {
        const char* name;
        V value;
        std::optional<std::string> text;
        std::optional<bool> flag;
        std::optional<std::int64_t> integer;
    };
    const double huge = 1e20;
    const std::vector<Case> cases = {
        {"integralNumber", V::number(3.0), "3", std::nullopt, 3},
        {"negativeZero", V::number(-0.0), "0", std::nullopt, 0},
        {"fraction", V::number(2.5), "2.5", std::nullopt, 2},
        {"negativeFraction", V::number(-2.9), "-2.9", std::nullopt, -2},
        {"numberOneIsNoBool", V::number(1), "1", std::nullopt, 1},
        {"hugeNumber", V::number(huge), "1e+20", std::nullopt, std::nullopt},
        {"notANumber", V::number(std::nan("")), "nan", std::nullopt, std::nullopt},
        {"boolFalse", V::boolean(false), "false", false, std::nullopt},
        {"boolTrueIsNoInt", V::boolean(true), "true", true, std::nullopt},
        {"textYes", V::string("Yes"), "Yes", true, std::nullopt},
        {"textTRUE", V::string("TRUE"), "TRUE", true, std::nullopt},
        {"textNo", V::string("no"), "no", false, std::nullopt},
        {"textZero", V::string("0"), "0", false, 0},
        {"emptyText", V::string(""), "", false, std::nullopt},
        {"plusSeven", V::string("+7"), "+7", false, 7},
        {"minusTwelve", V::string("-12"), "-12", false, -12},
        {"leadingSpace", V::string(" 7"), " 7", false, std::nullopt},
        {"fractionText", V::string("5.0"), "5.0", false, std::nullopt},
        {"exponentText", V::string("1e3"), "1e3", false, std::nullopt},
        {"loneSign", V::string("-"), "-", false, std::nullopt},
        {"twoTo63", V::string("9223372036854775808"), "9223372036854775808", false, std::nullopt},
        {"minimumInt64", V::string("-9223372036854775808"), "-9223372036854775808", false,
         std::numeric_limits<std::int64_t>::min()},
        {"array", V::array({}), std::nullopt, std::nullopt, std::nullopt},
        {"object", V::object({}), std::nullopt, std::nullopt, std::nullopt},
        {"null", V::null(), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.stringValue(), c.text);
        EXPECT_EQ(c.value.boolValue(), c.flag);
        EXPECT_EQ(c.value.intValue(), c.integer);
    }
}

TEST(AnySendableValue, equality) {
    EXPECT_NE(V::number(0), V::boolean(false));
    EXPECT_EQ(V::number(0), V::number(-0.0));
    EXPECT_NE(V::number(std::nan("")), V::number(std::nan("")));
    EXPECT_EQ(V::fromFoundation(json::parse(R"({"a":1,"b":2})")), V::fromFoundation(json::parse(R"({"b":2,"a":1})")));
    EXPECT_NE(V::array({V::number(1), V::number(2)}), V::array({V::number(2), V::number(1)}));
    EXPECT_NE(V::array({V::number(1)}), V::array({V::number(1), V::number(1)}));
    // "é" precomposed and as "e" with a combining accent.
    EXPECT_EQ(V::string("\xC3\xA9"), V::string("e\xCC\x81"));
}

TEST(AnySendableValue, encodedForm) {
    EXPECT_EQ(V::number(3).encoded(), json::parse(R"({"number":{"_0":3.0}})"));
    EXPECT_EQ(V::array({V::string("a")}).encoded(), json::parse(R"({"array":{"_0":[{"string":{"_0":"a"}}]}})"));
    EXPECT_EQ(V::null().encoded(), json::parse(R"({"null":{}})"));
    EXPECT_EQ(V::decoded(sampleTree().encoded()), sampleTree());
    EXPECT_EQ(V::decoded(json::parse(R"({"string":{"_0":"s"},"comment":"x"})")), V::string("s"));
    EXPECT_EQ(V::decoded(json::parse(R"({"null":{"_0":5}})")), V::null());
    EXPECT_EQ(V::decoded(json::parse(R"({"number":{"_0":7}})")), V::number(7));

    struct Bad {
        const char* name;
        const char* text;
        const char* message;
    };
    const std::vector<Bad> bad = {
        {"twoCases", R"({"string":{"_0":"s"},"number":{"_0":1}})", "Invalid number of keys found, expected one."},
        {"emptyObject", "{}", "Invalid number of keys found, expected one."},
        {"notAnObject", "[]", "expected an object"},
        {"caseNotObject", R"({"bool":true})", "expected an object"},
        {"numberAsText", R"({"number":{"_0":"1"}})", "expected a number"},
        {"missingPayload", R"({"string":{}})", "missing"},
        {"boolAsNumber", R"({"bool":{"_0":1}})", "expected a boolean"},
        {"badNestedElement", R"({"array":{"_0":[{"string":{"_0":"a"}},{}]}})", "Invalid number of keys found"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        try {
            V::decoded(json::parse(c.text));
            ADD_FAILURE() << "read a value";
        } catch (const DovuJsonDecodingError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(DovuAgentToolDefinition, openAIDictionary) {
    const DovuAgentToolDefinition empty{"noop", "does nothing", {}};
    EXPECT_EQ(empty.toOpenAIDictionary(), json::parse(R"({"type":"function",
        "function":{"name":"noop","description":"does nothing","parameters":{}}})"));

    const DovuAgentToolDefinition search{
        "search", "finds", V::objectFromFoundation(json::parse(R"({"type":"object","additionalProperties":false,
            "properties":{"q":{"type":"string","enum":["a","b"]}},"required":["q"]})"))};
    const auto parameters = search.toOpenAIDictionary()["function"]["parameters"];
    EXPECT_TRUE(parameters["additionalProperties"].is_boolean());
    EXPECT_EQ(parameters["properties"]["q"]["enum"], json::parse(R"(["a","b"])"));
    EXPECT_EQ(parameters["required"], json::parse(R"(["q"])"));
}
