#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovu {

// Which kind of provider a chat request goes to.
class DovuAIProvider {
public:
    enum Value : std::uint8_t { ollamaLocal, openAI, ruvazevuCredits };

    constexpr DovuAIProvider(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    std::string_view rawValue() const;
    std::string_view identifier() const { return rawValue(); }
    static std::optional<DovuAIProvider> fromRawValue(std::string_view text);
    static const std::array<DovuAIProvider, 3>& allCases();

    // The label in the current interface language.
    std::string displayName() const;
    // For the credits gateway, read afresh from the gateway setting each time.
    std::string defaultEndpoint() const;
    std::string_view defaultModel() const;

    // OpenAI's public chat-completions endpoint.
    static constexpr const char* openAIEndpoint = "https://api.openai.com/v1/chat/completions";

private:
    Value m_value;
};

} // namespace dovu
