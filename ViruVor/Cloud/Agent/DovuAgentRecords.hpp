#pragma once

#include "Platform/Core/Identity/Uuid.hpp"
#include "ViruVor/Cloud/Agent/AnySendableValue.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovu {

using DovuAgentDate = std::chrono::system_clock::time_point;

// One call the model asked for.
struct DovuAgentToolCall {
    std::string id;
    std::string name;
    AnySendableValue::Object arguments;

    bool operator==(const DovuAgentToolCall&) const = default;
};

// What the caller's tool executor answered.
struct DovuAgentToolResult {
    bool ok = false;
    std::string output;
    bool requiresHumanAction = false;

    bool operator==(const DovuAgentToolResult&) const = default;
};

// One executed step as a chat transcript remembers it.
struct DovuAgentStepRecord {
    platform::Uuid id;
    std::string toolName;
    std::string summary;
    bool ok = false;
    DovuAgentDate timestamp;

    bool operator==(const DovuAgentStepRecord& other) const;

    nlohmann::json toJSON() const;
    // Throws DovuJsonDecodingError naming the key path of the fault.
    static DovuAgentStepRecord fromJSON(const nlohmann::json& json, const std::string& path = {});
};

// One entry of the chat transcript a calling app keeps.
struct DovuAgentChatMessage {
    class Role {
    public:
        enum Value { user, assistant };
        constexpr Role(Value value) : m_value(value) {}
        constexpr operator Value() const { return m_value; }
        std::string_view rawValue() const { return m_value == user ? "user" : "assistant"; }
        // Exact, case-sensitive.
        static std::optional<Role> fromRawValue(std::string_view text);

    private:
        Value m_value;
    };

    platform::Uuid id;
    Role role;
    std::string text;
    std::vector<DovuAgentStepRecord> steps;
    bool isError = false;
    DovuAgentDate timestamp;

    bool operator==(const DovuAgentChatMessage& other) const;

    nlohmann::json toJSON() const;
    // Throws DovuJsonDecodingError naming the key path of the fault.
    static DovuAgentChatMessage fromJSON(const nlohmann::json& json, const std::string& path = {});
};

// Transcript dates are written as ISO-8601 text with the full sub-second part, and read from that
// form or from a number of seconds since 2001-01-01 00:00:00 UTC, so older transcripts still load.
struct DovuAgentTranscriptDate {
    static nlohmann::json encode(DovuAgentDate date);
    static std::optional<DovuAgentDate> decode(const nlohmann::json& value);
};

} // namespace dovu
